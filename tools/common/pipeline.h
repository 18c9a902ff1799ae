// An ordered parallel map over a stream: items are pulled from a producer
// function by a pool of workers, in batches, and their outs handed on in
// the order in which the items were pulled, on the calling thread. Memory
// stays bounded: no more than `window` items are in flight (pulled but not
// yet handed on), so a million names, or a walk of any size, streams
// through.
//
//   RunOrdered<Input, Report>(jobs, window, next, make_worker, emit, tick, every);
//
// `next(Item*)` gives the next item or false at the end (after which it is
// not called again); the workers call it, one call at a time, on their own
// threads (with one job, on the calling thread). `make_worker()` makes one
// worker per thread, called on that thread; the worker's `Work(Item&&)`
// returns the Out. `emit(Out&&)` and `tick(emitted)` run on the calling
// thread; tick at least every `every`. What emit leaves of an Out is
// destroyed on the thread of the worker that made it, when the worker reuses
// its batch (the last few of the run, on the calling thread at its end), so
// that memory goes back where it was taken. An exception from any
// of them stops the run: every thread is joined and the first exception is
// thrown again on the calling thread.
//
// Hand-offs are per batch, never per item: a worker pulls a run of items
// under one lock, works on them, and puts their outs in place under one
// more; the calling thread is woken only when the batch it waits for (the
// next in order) is done. A worker sizes its batches to its own time per
// item, so that a batch takes about kBatchTime: many small files go in runs
// of dozens, a large file alone, and a run starts at one item and at most
// doubles, so that a short list is shared among the workers.
#ifndef SORN_TOOLS_COMMON_PIPELINE_H_
#define SORN_TOOLS_COMMON_PIPELINE_H_

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace sorn::tools {

template <typename Item, typename Out, typename MakeWorker>
void RunOrdered(size_t jobs, size_t window, const std::function<bool(Item*)>& next,
                MakeWorker make_worker, const std::function<void(Out&&)>& emit,
                const std::function<void(size_t)>& tick, std::chrono::milliseconds every) {
  jobs = std::max<size_t>(jobs, 1);
  window = std::max<size_t>(window, 2 * jobs);
  if (jobs == 1) {
    // One worker: no thread and no hand-off, each item done as it is pulled.
    auto worker = make_worker();
    auto last_tick = std::chrono::steady_clock::now();
    size_t emitted = 0;
    Item item;
    while (next(&item)) {
      emit(worker.Work(std::move(item)));
      ++emitted;
      const auto now = std::chrono::steady_clock::now();
      if (now - last_tick >= every) {
        tick(emitted);
        last_tick = now;
      }
    }
    tick(emitted);
    return;
  }

  // A run of consecutive items and their outs, from its pull to its handing
  // on; then back to the worker that made it, which reuses it.
  struct Batch {
    size_t owner = 0;
    bool done = false;
    std::vector<Item> items;
    std::vector<Out> outs;
  };
  constexpr auto kBatchTime = std::chrono::microseconds(1000);
  const size_t most_per_batch = std::max<size_t>(1, window / (2 * jobs));

  std::mutex mu;                                 // guards everything below but the input
  std::condition_variable next_done;             // the caller waits for the batch next in order
  std::condition_variable room;                  // workers wait for room in the window
  std::deque<Batch*> pending;                    // pulled and not yet handed on, in order
  std::vector<std::unique_ptr<Batch>> batches;   // every batch made
  std::vector<std::vector<Batch*>> spare(jobs);  // by worker: its batches handed on
  size_t in_flight = 0;  // items pulled (or room taken for a pull) and not yet handed on
  size_t waiting_for_room = 0;
  bool ended = false;     // the producer has given its last item
  bool stopping = false;  // something failed, or the run is over
  std::exception_ptr failure;

  std::mutex input_mu;  // one pull at a time; guards `workers`, `input_over` and `pulled`
  bool input_over = false;
  size_t pulled = 0;
  std::vector<std::thread> workers;
  workers.reserve(jobs);

  const auto fail = [&](std::exception_ptr e) {
    {
      std::lock_guard lock(mu);
      if (!failure) failure = std::move(e);
      stopping = true;
    }
    next_done.notify_all();
    room.notify_all();
  };

  std::function<void(size_t)> work;
  work = [&](size_t self) {
    try {
      auto worker = make_worker();
      size_t want = 1;
      for (;;) {
        Batch* batch;
        {
          std::unique_lock lock(mu);
          ++waiting_for_room;
          room.wait(lock, [&] { return stopping || ended || in_flight < window; });
          --waiting_for_room;
          if (stopping || ended) return;
          // The room is taken now, so that two workers pulling at once
          // stay within the window; what the pull does not fill is given
          // back.
          want = std::min(want, window - in_flight);
          in_flight += want;
          if (spare[self].empty()) {
            batches.push_back(std::make_unique<Batch>());
            batch = batches.back().get();
            batch->owner = self;
          } else {
            batch = spare[self].back();
            spare[self].pop_back();
          }
        }
        batch->done = false;
        batch->items.clear();
        batch->outs.clear();  // what the last run left, freed where it was made
        {
          std::lock_guard input(input_mu);
          // While few items have come, one at a time: a few names go to as
          // many workers, and an item held up (a pipe, a slow disk) holds
          // up no other.
          const size_t room_taken = want;
          want = std::min(want, std::max<size_t>(1, pulled / (4 * jobs)));
          while (!input_over && batch->items.size() < want) {
            Item item;
            if (!next(&item)) {
              input_over = true;
              break;
            }
            batch->items.push_back(std::move(item));
          }
          pulled += batch->items.size();
          bool start_one;
          {
            std::lock_guard lock(mu);
            in_flight -= room_taken - batch->items.size();
            if (!batch->items.empty()) {
              pending.push_back(batch);
            } else {
              spare[self].push_back(batch);
            }
            if (input_over) ended = true;
            // More may follow a full batch: another worker, while there is
            // room for one.
            start_one = !input_over && !stopping && workers.size() < jobs;
          }
          if (input_over) {
            next_done.notify_all();
            room.notify_all();
          }
          if (start_one) {
            const size_t id = workers.size();
            workers.emplace_back(work, id);
          }
        }
        if (batch->items.empty()) return;
        const auto start = std::chrono::steady_clock::now();
        for (Item& item : batch->items) batch->outs.push_back(worker.Work(std::move(item)));
        const auto took = std::chrono::steady_clock::now() - start;
        // The next batch: about kBatchTime at this batch's pace, at most
        // twice this one.
        const auto per_item = took / batch->items.size() + std::chrono::nanoseconds(1);
        const auto fits = static_cast<size_t>(kBatchTime / per_item);
        want = std::clamp<size_t>(fits, 1, std::min(2 * batch->items.size(), most_per_batch));
        bool awaited;
        {
          std::lock_guard lock(mu);
          batch->done = true;
          awaited = pending.front() == batch;
        }
        if (awaited) next_done.notify_one();
      }
    } catch (...) {
      fail(std::current_exception());
    }
  };

  // Joins every thread on the way out, whichever way that is. Workers start
  // workers only while the run is not stopping, and under input_mu, so once
  // the run is stopping the list is whole.
  struct Crew {
    std::mutex& mu;
    std::mutex& input_mu;
    bool& stopping;
    std::condition_variable& room;
    std::vector<std::thread>& workers;
    ~Crew() {
      {
        std::lock_guard lock(mu);
        stopping = true;
      }
      room.notify_all();
      std::vector<std::thread> all;
      {
        std::lock_guard input(input_mu);
        all.swap(workers);
      }
      for (std::thread& t : all) t.join();
    }
  } crew{mu, input_mu, stopping, room, workers};
  {
    std::lock_guard input(input_mu);
    workers.emplace_back(work, 0);
  }

  size_t emitted = 0;
  std::vector<Batch*> ready;
  for (;;) {
    {
      std::unique_lock lock(mu);
      next_done.wait_for(lock, every, [&] {
        return stopping || (!pending.empty() && pending.front()->done) ||
               (ended && pending.empty());
      });
      if (failure) break;
      while (!pending.empty() && pending.front()->done) {
        ready.push_back(pending.front());
        pending.pop_front();
      }
      if (ready.empty() && ended && pending.empty()) break;
    }
    for (Batch* batch : ready) {
      for (Out& out : batch->outs) {
        emit(std::move(out));
        ++emitted;
      }
    }
    if (!ready.empty()) {
      bool wake;
      {
        std::lock_guard lock(mu);
        for (Batch* batch : ready) {
          in_flight -= batch->items.size();
          spare[batch->owner].push_back(batch);
        }
        wake = waiting_for_room > 0;
      }
      if (wake) room.notify_all();
      ready.clear();
    }
    tick(emitted);
  }
  std::exception_ptr rethrow;
  {
    std::lock_guard lock(mu);
    rethrow = failure;
  }
  if (rethrow) std::rethrow_exception(rethrow);
  tick(emitted);
}

}  // namespace sorn::tools

#endif  // SORN_TOOLS_COMMON_PIPELINE_H_
