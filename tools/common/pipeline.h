// An ordered parallel map over a stream: items are pulled one at a time from
// a producer, worked on by a pool of workers, and handed on in the order in
// which they were pulled, on the calling thread. Memory stays bounded: no
// more than `window` items are in flight (pulled but not yet handed on), so
// a million names, or a walk of any size, streams through.
//
//   RunOrdered<Input, Report>(jobs, window, next, make_worker, emit, tick, every);
//
// `next(Item*)` gives the next item or false at the end; it runs on a
// producer thread of its own (with one job, on the calling thread).
// `make_worker()` makes one worker per thread, called on that thread; the
// worker's `Work(Item&&)` returns the Out. `emit(Out&&)` and
// `tick(emitted)` run on the calling thread; tick at least every `every`.
// An exception from any of them stops the run: every thread is joined and
// the first exception is thrown again on the calling thread.
#ifndef SORN_TOOLS_COMMON_PIPELINE_H_
#define SORN_TOOLS_COMMON_PIPELINE_H_

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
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

  // Slot i % window holds item i from its pulling to its handing on.
  struct Slot {
    std::optional<Item> item;
    std::optional<Out> out;
  };
  std::vector<Slot> ring(window);
  std::mutex mu;
  std::condition_variable pulled;  // workers wait for items to take
  std::condition_variable room;    // the producer waits for a free slot
  std::condition_variable done;    // the emitter waits for the next in order
  size_t produced = 0, taken = 0, emitted = 0;
  size_t idle_workers = 0;  // started and waiting for items
  bool ended = false;       // the producer has pulled its last item
  bool stopping = false;    // something failed, or the emitter left
  std::exception_ptr failure;

  const auto fail = [&](std::exception_ptr e) {
    std::lock_guard lock(mu);
    if (!failure) failure = std::move(e);
    stopping = true;
  };
  const auto wake_all = [&] {
    pulled.notify_all();
    room.notify_all();
    done.notify_all();
  };

  // Workers are started as items wait for them, up to `jobs`: a walk of
  // three files does not pay for fifteen threads. Only the producer adds
  // workers, and it has ended before they are joined.
  std::vector<std::thread> workers;
  workers.reserve(jobs);
  std::function<void()> work_fn;
  auto produce = [&] {
    try {
      // Items are pulled in small batches, each put in place under one lock.
      std::vector<Item> batch;
      for (bool more = true; more;) {
        size_t want;
        {
          std::unique_lock lock(mu);
          room.wait(lock, [&] { return stopping || produced < emitted + window; });
          if (stopping) return;
          // While the workers have nothing to take, one item goes at once.
          want = taken == produced ? 1 : std::min<size_t>(emitted + window - produced, 64);
        }
        batch.clear();
        while (batch.size() < want) {
          Item item;
          if (!(more = next(&item))) break;
          batch.push_back(std::move(item));
        }
        bool start_one;
        {
          std::lock_guard lock(mu);
          for (Item& item : batch) ring[(produced++) % window].item = std::move(item);
          if (!more) ended = true;
          if (!batch.empty() || !more) pulled.notify_all();
          start_one = !batch.empty() && workers.size() < jobs && produced - taken > idle_workers &&
                      !stopping;
          if (start_one) ++idle_workers;
        }
        if (start_one) workers.emplace_back(work_fn);
      }
    } catch (...) {
      fail(std::current_exception());
    }
    wake_all();
  };

  auto work = [&] {
    try {
      auto worker = make_worker();
      bool counted_idle = true;  // started as an idle worker
      std::vector<Item> items;
      std::vector<Out> outs;
      for (;;) {
        size_t first, last;
        {
          std::unique_lock lock(mu);
          if (!counted_idle) ++idle_workers;
          pulled.wait(lock, [&] { return stopping || taken < produced || ended; });
          --idle_workers;
          counted_idle = false;
          if (stopping || (taken == produced && ended)) return;
          // A run of consecutive items keeps the hand-offs few while many
          // wait; with few waiting, one at a time, so that an item held up
          // (a pipe, a slow disk) holds up no other.
          const size_t run = std::clamp<size_t>((produced - taken) / (jobs * 4), 1, 16);
          first = taken;
          last = std::min(produced, taken + run);
          taken = last;
          items.clear();
          for (size_t i = first; i < last; ++i) items.push_back(std::move(*ring[i % window].item));
        }
        outs.clear();
        for (size_t i = first; i < last; ++i)
          outs.push_back(worker.Work(std::move(items[i - first])));
        bool awaited;
        {
          std::lock_guard lock(mu);
          for (size_t i = first; i < last; ++i) {
            Slot& slot = ring[i % window];
            slot.item.reset();
            slot.out = std::move(outs[i - first]);
          }
          // The emitter waits only for the item next in order.
          awaited = first <= emitted && emitted < last;
        }
        if (awaited) done.notify_one();
      }
    } catch (...) {
      fail(std::current_exception());
      wake_all();
    }
  };

  // Joins every thread on the way out, whichever way that is: the producer
  // first, since it is the one that starts workers.
  struct Crew {
    std::mutex& mu;
    bool& stopping;
    std::function<void()> wake;
    std::thread producer;
    std::vector<std::thread>& workers;
    ~Crew() {
      {
        std::lock_guard lock(mu);
        stopping = true;
      }
      wake();
      if (producer.joinable()) producer.join();
      for (std::thread& t : workers) t.join();
    }
  } crew{mu, stopping, wake_all, {}, workers};
  work_fn = work;
  crew.producer = std::thread(produce);

  std::vector<Out> batch;
  for (;;) {
    {
      std::unique_lock lock(mu);
      done.wait_for(lock, every, [&] {
        return stopping || ring[emitted % window].out.has_value() || (ended && emitted == produced);
      });
      if (failure) break;
      for (; emitted < produced && ring[emitted % window].out; ++emitted) {
        batch.push_back(std::move(*ring[emitted % window].out));
        ring[emitted % window].out.reset();
      }
      if (batch.empty() && ended && emitted == produced) break;
    }
    if (!batch.empty()) room.notify_all();
    for (Out& out : batch) emit(std::move(out));
    batch.clear();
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
