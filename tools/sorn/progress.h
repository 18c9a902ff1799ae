// The progress line of a long run: files done and total, files per second
// and time left, on standard error when it is a terminal.
#ifndef SORN_TOOLS_SORN_PROGRESS_H_
#define SORN_TOOLS_SORN_PROGRESS_H_

#include <chrono>
#include <cstddef>
#include <cstdio>

namespace sorn::cli {

class Progress {
 public:
  using Clock = std::chrono::steady_clock;

  // Shows nothing unless `enabled`. The line appears once `delay` has passed
  // since construction and is redrawn at most every `interval`.
  Progress(bool enabled, std::FILE* err,
           std::chrono::milliseconds delay = std::chrono::milliseconds(1000),
           std::chrono::milliseconds interval = std::chrono::milliseconds(200));

  // Redraws the line for `done` of the `listed` files found so far when it
  // is due; `complete` when no more are to come.
  void Update(size_t done, size_t listed, bool complete);
  // Takes the line away (before other output reaches the same terminal).
  void Clear();

  // The line for `done` of `listed` files after `elapsed`: "1200/3400
  // files", or "1200/3400+ files" while the names are still being listed,
  // with the rate and, once all are listed, the time left.
  static std::string Line(size_t done, size_t listed, bool complete,
                          std::chrono::duration<double> elapsed);

 private:
  bool enabled_;
  std::FILE* err_;
  Clock::time_point start_;
  Clock::time_point last_draw_;
  std::chrono::milliseconds delay_, interval_;
  bool drawn_ = false;  // ever
  bool shown_ = false;  // on the terminal now
};

// True when standard error is a terminal.
bool StderrIsTerminal();
bool StdoutIsTerminal();

}  // namespace sorn::cli

#endif  // SORN_TOOLS_SORN_PROGRESS_H_
