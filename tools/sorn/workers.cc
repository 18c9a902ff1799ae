#include "workers.h"

#ifdef __linux__
#include <sched.h>
#endif
#if defined(__SANITIZE_THREAD__)
#define SORN_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SORN_THREAD_SANITIZER 1
#endif
#endif

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "classify.h"
#include "ext_check.h"

namespace sorn::cli {

Worker::Worker(std::shared_ptr<const Pack> pack, const WorkOptions& options)
    : identifier_(std::move(pack)), options_(options) {}

Report Worker::Identify(const Input& input) {
  Report r;
  r.path = input.path;
  r.is_stdin = input.is_stdin;
  if (!input.error.empty()) {
    r.kind = Report::Kind::kError;
    r.detail = std::string(input.error);
    return r;
  }
  if (!input.skipped.empty()) {
    r.kind = Report::Kind::kSkipped;
    r.detail = std::string(input.skipped);
    return r;
  }
  try {
    std::unique_ptr<Source> source = OpenInput(input, &r);
    if (!source) return r;
    Request request;
    request.trace_top = options_.explain_top;
    r.result = identifier_.Identify(*source, request);
    if (!r.result.status.ok()) {
      r.kind = Report::Kind::kError;
      r.detail = r.result.status.message();
      return r;
    }
    r.kind = r.result.candidates.empty() ? Report::Kind::kUnknown : Report::Kind::kIdentified;
    if (options_.check_ext && !input.is_stdin) r.ext_mismatch = !ExtensionFits(input.path, r);
  } catch (const std::exception& e) {
    Report failed;
    failed.path = r.path;
    failed.is_stdin = r.is_stdin;
    failed.kind = Report::Kind::kError;
    failed.detail = e.what();
    r = std::move(failed);
  }
  return r;
}

void IdentifyAll(const std::vector<Input>& inputs, const std::shared_ptr<const Pack>& pack,
                 const WorkOptions& options, int jobs,
                 const std::function<void(const Report&)>& emit,
                 const std::function<void(size_t)>& tick, std::chrono::milliseconds tick_every) {
  const size_t n = inputs.size();
  if (n == 0) return;
  const size_t workers = std::clamp<size_t>(static_cast<size_t>(std::max(jobs, 1)), 1, n);
  if (workers == 1) {
    // One worker: no thread and no hand-off, the reports in order as made.
    Worker worker(pack, options);
    auto last_tick = std::chrono::steady_clock::now();
    for (size_t i = 0; i < n; ++i) {
      emit(worker.Identify(inputs[i]));
      const auto now = std::chrono::steady_clock::now();
      if (now - last_tick >= tick_every || i + 1 == n) {
        tick(i + 1);
        last_tick = now;
      }
    }
    return;
  }
  // Reports wait in a ring until their turn; a worker takes a run of inputs
  // only when their slots are free, so memory stays bounded behind a slow
  // input. Runs of a few inputs keep the hand-offs few, and a window of many
  // runs keeps the workers going while one of them is held up.
  const size_t run = std::clamp<size_t>(n / (workers * 8), 1, 16);
  const size_t window = std::max<size_t>(1024, workers * run * 16);
  std::vector<std::optional<Report>> ring(std::min(window, n));
  std::mutex mu;
  std::condition_variable ready, room;
  size_t next = 0, emitted = 0;
  bool stopping = false;  // the emitter is leaving: take no more inputs

  auto work = [&] {
#if defined(__linux__) && !defined(SORN_THREAD_SANITIZER)
    // A worker opens and closes only its own files. With a descriptor table
    // of its own, it does not contend for the one table lock of the process
    // on every open and close. Where that is refused, the shared table works
    // the same, only slower. (ThreadSanitizer tracks descriptors by number
    // across the process, and would take the same numbers in two tables for
    // one descriptor used by two threads: its builds share the table.)
    (void)::unshare(CLONE_FILES);
#endif
    Worker worker(pack, options);
    std::vector<Report> done;
    for (;;) {
      size_t first, last;
      {
        std::unique_lock lock(mu);
        room.wait(lock, [&] { return stopping || next >= n || next < emitted + ring.size(); });
        if (stopping || next >= n) return;
        first = next;
        last = std::min({n, next + run, emitted + ring.size()});
        next = last;
      }
      done.clear();
      for (size_t i = first; i < last; ++i) done.push_back(worker.Identify(inputs[i]));
      bool awaited;
      {
        std::lock_guard lock(mu);
        for (size_t i = first; i < last; ++i) ring[i % ring.size()] = std::move(done[i - first]);
        // The emitter waits only for the report next in order.
        awaited = first <= emitted && emitted < last;
      }
      if (awaited) ready.notify_one();
    }
  };

  // Joins every worker on the way out, whichever way that is.
  struct Crew {
    std::mutex& mu;
    std::condition_variable& room;
    bool& stopping;
    std::vector<std::thread> threads;
    ~Crew() {
      {
        std::lock_guard lock(mu);
        stopping = true;
      }
      room.notify_all();
      for (std::thread& t : threads) t.join();
    }
  } crew{mu, room, stopping, {}};
  crew.threads.reserve(workers);
  for (size_t t = 0; t < workers; ++t) crew.threads.emplace_back(work);

  std::vector<Report> batch;
  while (emitted < n) {
    {
      std::unique_lock lock(mu);
      ready.wait_for(lock, tick_every, [&] { return ring[emitted % ring.size()].has_value(); });
      for (size_t i = emitted; i < n; ++i) {
        std::optional<Report>& slot = ring[i % ring.size()];
        if (!slot) break;
        batch.push_back(std::move(*slot));
        slot.reset();
      }
      emitted += batch.size();
    }
    if (!batch.empty()) room.notify_all();
    for (const Report& r : batch) emit(r);
    batch.clear();
    tick(emitted);
  }
}

}  // namespace sorn::cli
