// Lines for standard error, written by a thread of their own: whoever logs
// only queues a line, so a standard error that nobody reads (a pipe whose
// reader is stuck or gone) never holds up a connection or a signal.
#ifndef SORN_TOOLS_SERVE_LOG_H_
#define SORN_TOOLS_SERVE_LOG_H_

#include <chrono>
#include <cstdint>
#include <string>

namespace sorn::serve {

class Log {
 public:
  // Lines waiting beyond this many are dropped, and counted.
  static constexpr size_t kMaxQueued = 1024;

  // The one log of the process, on file descriptor 2. Never destroyed: its
  // writer may be blocked in a write when the process ends.
  static Log& Stderr();

  // Queues "LINE\n" and returns at once. When lines were dropped, the next
  // line written after them says how many.
  void Line(std::string line);

  // Waits up to `limit` for the queued lines to be written (before exiting).
  void Flush(std::chrono::milliseconds limit);

  uint64_t dropped() const;

 private:
  Log();
  struct State;
  State* state_;  // shared with the writer thread, which outlives every caller
};

}  // namespace sorn::serve

#endif  // SORN_TOOLS_SERVE_LOG_H_
