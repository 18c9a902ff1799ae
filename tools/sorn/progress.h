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
  Progress(size_t total, bool enabled, std::FILE* err,
           std::chrono::milliseconds delay = std::chrono::milliseconds(1000),
           std::chrono::milliseconds interval = std::chrono::milliseconds(200));

  // Redraws the line for `done` files when it is due.
  void Update(size_t done);
  // Takes the line away (before other output reaches the same terminal).
  void Clear();

  // The line for `done` of `total` files after `elapsed`.
  static std::string Line(size_t done, size_t total, std::chrono::duration<double> elapsed);

 private:
  size_t total_;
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
