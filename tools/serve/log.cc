/*
 * Callers append lines to a bounded queue under a mutex, and one detached thread takes them off in
 * order and writes them to descriptor 2 with the mutex released. A second condition variable tells
 * a flushing caller when the queue is empty and no write is under way.
 */
#include "log.h"

#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace sorn::serve {

struct Log::State {
  std::mutex mu;
  std::condition_variable queued, written;
  std::deque<std::string> lines;
  // True while the writer has a line that is off the queue but not yet written, so an empty
  // `lines` alone does not end a Flush.
  bool writing = false;
  uint64_t dropped = 0;
  uint64_t dropped_said = 0;
};

namespace {

void WriteAll(const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(2, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // standard error is closed or broken: the line is lost
    // A write may take only part: 60 of 100 bytes moves `done` to 60, and the next pass offers the
    // other 40.
    done += static_cast<size_t>(n);
  }
}

}  // namespace

Log::Log() : state_(new State) {
  std::thread([s = state_] {
    std::unique_lock lock(s->mu);
    for (;;) {
      s->queued.wait(lock, [s] { return !s->lines.empty(); });
      std::string text = std::move(s->lines.front());
      s->lines.pop_front();
      if (s->dropped != s->dropped_said) {
        std::string note = "sorn serve: ";
        note += std::to_string(s->dropped - s->dropped_said);
        note += " log lines dropped (standard error was not being read)\n";
        text.insert(0, note);
        s->dropped_said = s->dropped;
      }
      s->writing = true;
      // A write may block for long; with the mutex held, Line would block with it.
      lock.unlock();
      WriteAll(text);
      lock.lock();
      s->writing = false;
      s->written.notify_all();
    }
  }).detach();
}

Log& Log::Stderr() {
  static Log* const log = new Log;
  return *log;
}

void Log::Line(std::string line) {
  line += '\n';
  std::lock_guard lock(state_->mu);
  if (state_->lines.size() >= kMaxQueued) {
    ++state_->dropped;
    return;
  }
  state_->lines.push_back(std::move(line));
  state_->queued.notify_one();
}

void Log::Flush(std::chrono::milliseconds limit) {
  std::unique_lock lock(state_->mu);
  state_->written.wait_for(lock, limit,
                           [this] { return state_->lines.empty() && !state_->writing; });
}

uint64_t Log::dropped() const {
  std::lock_guard lock(state_->mu);
  return state_->dropped;
}

}  // namespace sorn::serve
