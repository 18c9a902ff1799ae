/*
 * Keeps a one-line status on a stream by overwriting it in place. Update decides whether a redraw
 * is due, has Line build the text and marks it shown; Clear erases only while that mark stands, so
 * a disabled object writes nothing. No lock guards this state.
 */
#include "progress.h"

#include <cmath>
#include <string>

#include "host_os.h"

namespace sorn::cli {
namespace {

std::string Duration(double seconds) {
  // Rounding precedes the choice of unit, so 59.6 gives 1m00s, not 60s; 3725 gives 1h02m.
  const long s = std::lround(seconds);
  char buf[32];
  if (s < 60) {
    std::snprintf(buf, sizeof buf, "%lds", s);
  } else if (s < 3600) {
    std::snprintf(buf, sizeof buf, "%ldm%02lds", s / 60, s % 60);
  } else {
    std::snprintf(buf, sizeof buf, "%ldh%02ldm", s / 3600, s / 60 % 60);
  }
  return buf;
}

}  // namespace

Progress::Progress(bool enabled, std::FILE* err, std::chrono::milliseconds delay,
                   std::chrono::milliseconds interval)
    : enabled_(enabled),
      err_(err),
      start_(Clock::now()),
      last_draw_(start_),
      delay_(delay),
      interval_(interval) {}

std::string Progress::Line(size_t done, size_t listed, bool complete,
                           std::chrono::duration<double> elapsed) {
  const double secs = elapsed.count();
  const double rate = secs > 0 ? static_cast<double>(done) / secs : 0.0;
  char buf[128];
  std::snprintf(buf, sizeof buf, "sorn: %zu/%zu%s files, %.0f files/s, ", done, listed,
                complete ? "" : "+", rate);
  std::string line = buf;
  if (!complete) return line + "still listing";
  // Checking listed >= done keeps the unsigned subtraction from wrapping. For 1200 of 3400 after 4
  // s, 2200 / 300 gives "7s left".
  line += rate > 0 && listed >= done ? Duration(static_cast<double>(listed - done) / rate) + " left"
                                     : "time left unknown";
  return line;
}

void Progress::Update(size_t done, size_t listed, bool complete) {
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  // Cleared or not, the line is drawn at most once an interval.
  if (now - start_ < delay_ || (drawn_ && now - last_draw_ < interval_)) return;
  drawn_ = true;
  last_draw_ = now;
  shown_ = true;
  // The trailing escape erases what a longer earlier line left behind.
  const std::string line = "\r" + Line(done, listed, complete, now - start_) + "\x1b[K";
  std::fwrite(line.data(), 1, line.size(), err_);
  std::fflush(err_);
}

void Progress::Clear() {
  if (!shown_) return;
  std::fputs("\r\x1b[K", err_);
  std::fflush(err_);
  // drawn_ stays set, so the interval still holds after a clear.
  shown_ = false;
}

bool StderrIsTerminal() { return host::IsTerminal(stderr); }
bool StdoutIsTerminal() { return host::IsTerminal(stdout); }

}  // namespace sorn::cli
