/*
 * Turns a stream of names, or a walk of folders, into results in input order while Python
 * iterates. With more than one job the first Next starts a driver thread, whose pipeline takes
 * input through NextName and hands reports to Emit; Next takes those reports and, when asked,
 * pulls names from Python for the pipeline. The two sides share the queues and flags under mu_ and
 * signal each other through changed_. With one job, NextHere does it all on the calling thread.
 * Close must join the driver before the object goes away.
 */
#include "batch.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <utility>

#include "pipeline.h"

namespace sornlib {
namespace {

// Names pulled from Python at a time (from 1 at the start, doubling, so
// that the first results come at once however slowly the names come), and
// the count below which the producer asks for more, so that the pulling
// overlaps the work.
constexpr size_t kPullNames = 512;
constexpr size_t kLowNames = 256;
// Results emitted and waiting for the iterating thread.
constexpr size_t kOutResults = 1024;

// Every open iterator, under the GIL.
std::set<PathResults*>& OpenIterators() {
  // Allocated once and not deleted, so the set is still there for iterators dropped late in the
  // process's exit.
  static auto* open = new std::set<PathResults*>();
  return *open;
}

}  // namespace

size_t JobsOf(const py::handle& jobs) {
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
  if (jobs.is_none()) return std::max(1u, std::thread::hardware_concurrency());
  // bool is a subclass of int in Python, so True would otherwise pass as one job.
  if (!PyLong_Check(jobs.ptr()) || PyBool_Check(jobs.ptr())) {
    throw py::type_error(std::string("jobs must be an int or None, not ") +
                         Py_TYPE(jobs.ptr())->tp_name);
  }
  // An int too large for long long gives -1 with OverflowError set. That lands in the range check
  // below, where the error is cleared so that UsageError is raised in its place.
  const long long n = PyLong_AsLongLong(jobs.ptr());
  if (n < 1 || n > 1024) {
    if (PyErr_Occurred()) PyErr_Clear();
    RaiseUsage("jobs must be from 1 to 1024, not " + py::str(jobs).cast<std::string>());
  }
  return static_cast<size_t>(n);
}

WorkerPool::WorkerPool(std::shared_ptr<const sorn::Pack> pack, int32_t explain_top)
    : pack_(std::move(pack)) {
  options_.explain_top = explain_top;
}

cli::Report WorkerPool::Work(cli::Input&& input) const {
  std::unique_ptr<cli::Worker> worker;
  {
    // The lock covers only the taking and giving back of a worker, so calls work side by side. The
    // pool grows to the largest number of calls that were at work at once. If Work throws, the
    // worker is destroyed and does not return to the pool.
    std::lock_guard lock(mu_);
    if (!idle_.empty()) {
      worker = std::move(idle_.back());
      idle_.pop_back();
    }
  }
  if (!worker) worker = std::make_unique<cli::Worker>(pack_, options_);
  cli::Report r = worker->Work(std::move(input));
  std::lock_guard lock(mu_);
  idle_.push_back(std::move(worker));
  return r;
}

PathResults::PathResults(std::shared_ptr<const PackInUse> pack, py::iterator names, bool follow,
                         size_t jobs, bool explain)
    : pack_(std::move(pack)),
      jobs_(jobs),
      explain_(explain),
      follow_(follow),
      names_(std::move(names)) {
  // Registered last, once the members are built. No thread runs and no name is pulled until the
  // first Next.
  OpenIterators().insert(this);
}

PathResults::PathResults(std::shared_ptr<const PackInUse> pack, std::vector<std::string> roots,
                         bool follow_links, size_t jobs, bool explain)
    : pack_(std::move(pack)), jobs_(jobs), explain_(explain) {
  for (std::string& root : roots) {
    if (root == "-") root = "./-";  // a file of that name, never standard input
  }
  walk_ =
      std::make_unique<cli::InputStream>(std::move(roots), cli::WalkOptions{true, follow_links});
  OpenIterators().insert(this);
}

PathResults::~PathResults() {
  try {
    Close();
  } catch (...) {  // a join that failed: nothing more can be done here
  }
  OpenIterators().erase(this);
}

void PathResults::CloseAll() {
  const std::set<PathResults*> open = OpenIterators();
  for (PathResults* r : open) r->Close();
}

void PathResults::Start() {
  started_ = true;
  driver_ = std::thread([this] { Drive(); });
}

void PathResults::Drive() {
  cli::WorkOptions options;
  options.explain_top = explain_ ? -1 : 0;
  const auto make_worker = [&] { return cli::Worker(pack_->pack, options); };
  try {
    // The second argument grows with the jobs but is at least 1024: up to 4 jobs give 1024, 8 jobs
    // give 2048.
    sorn::tools::RunOrdered<cli::Input, cli::Report>(
        jobs_, std::max<size_t>(1024, jobs_ * 256), [this](cli::Input* in) { return NextName(in); },
        make_worker, [this](cli::Report&& r) { Emit(std::move(r)); },
        [this](size_t) {
          // A way out of the pipeline after Close that does not depend on a call of NextName or
          // Emit.
          std::lock_guard lock(mu_);
          if (stop_) throw Stopped();
        },
        std::chrono::milliseconds(50));
  } catch (const Stopped&) {
  } catch (...) {
    std::lock_guard lock(mu_);
    failure_ = std::current_exception();
  }
  std::lock_guard lock(mu_);
  // Set however the pipeline ended, and after failure_, so that Next does not wait for a driver
  // that is gone.
  finished_ = true;
  changed_.notify_all();
}

bool PathResults::NextName(cli::Input* input) {
  if (walk_) {
    {
      // The lock is dropped before the walk goes on, so a slow folder listing does not hold up
      // Emit or Next.
      std::lock_guard lock(mu_);
      if (stop_) return false;
    }
    return walk_->Next(input);
  }
  std::unique_lock lock(mu_);
  for (;;) {
    if (stop_) return false;
    if (!pulled_.empty()) {
      *input = std::move(pulled_.front());
      pulled_.pop_front();
      // wanted_ is one request, raised here and cleared by Next when it pulls. From 512 names, the
      // taking of the 257th leaves 255 and asks for more while the workers still have those to do.
      if (pulled_.size() < kLowNames && !names_ended_ && !wanted_) {
        wanted_ = true;
        changed_.notify_all();
      }
      return true;
    }
    if (names_ended_) return false;
    if (!wanted_) {
      wanted_ = true;
      changed_.notify_all();
    }
    changed_.wait(lock);
  }
}

void PathResults::Emit(cli::Report&& report) {
  std::unique_lock lock(mu_);
  // Holds the pipeline back while 1024 results wait. stop_ is part of the condition because Close
  // joins this thread without taking results, and it would otherwise wait for ever.
  changed_.wait(lock, [&] { return stop_ || out_.size() < kOutResults; });
  if (stop_) throw Stopped();
  out_.push_back(std::move(report));
  // Next empties out_ whole and sleeps only while it is empty, so the first report after that is
  // the one that has to wake it.
  if (out_.size() == 1) changed_.notify_all();
}

void PathResults::PullNames() {
  std::vector<cli::Input> got;
  got.reserve(pull_);
  bool ended = false;
  while (got.size() < pull_) {
    PyObject* item = PyIter_Next(names_.ptr());
    if (item == nullptr) {
      // Kept for later instead of thrown: Next raises it once the results of the names already
      // pulled are out.
      if (PyErr_Occurred()) pending_ = std::make_unique<py::error_already_set>();
      ended = true;
      break;
    }
    const py::object held = py::reinterpret_steal<py::object>(item);
    cli::Input in;
    try {
      if (!NameOf(held, "each path", &in.path, &in.error)) {
        got.push_back(std::move(in));  // an error result for this entry alone
        continue;
      }
    } catch (py::error_already_set& e) {  // KeyboardInterrupt and its kind
      pending_ = std::make_unique<py::error_already_set>(std::move(e));
      ended = true;
      break;
    }
    // Looked at before it is opened: a pipe or a device is reported by its
    // kind, never opened (sorn without -s).
    in.follow = follow_;
    got.push_back(std::move(in));
  }
  // The pulls ask for 1, 2, 4 and so on; the tenth and later ones ask for 512.
  pull_ = std::min(pull_ * 2, kPullNames);
  // Locked only now, since the loop above runs the iterable's Python code for as long as that
  // takes.
  std::lock_guard lock(mu_);
  for (cli::Input& in : got) pulled_.push_back(std::move(in));
  if (ended) names_ended_ = true;
  changed_.notify_all();
}

std::unique_ptr<PyResult> PathResults::NextHere() {
  cli::Input in;
  if (walk_) {
    bool more = false;
    {
      py::gil_scoped_release nogil;
      more = walk_->Next(&in);
    }
    if (!more) done_ = true;
  } else {
    PyObject* item = PyIter_Next(names_.ptr());
    if (item == nullptr) {
      // Set before the throw, so a call after the iterable's exception gives StopIteration.
      done_ = true;
      if (PyErr_Occurred()) throw py::error_already_set();
    } else {
      const py::object held = py::reinterpret_steal<py::object>(item);
      try {
        // Not a name: an error result for this entry alone.
        if (NameOf(held, "each path", &in.path, &in.error)) in.follow = follow_;
      } catch (py::error_already_set&) {  // KeyboardInterrupt and its kind
        done_ = true;
        throw;
      }
    }
  }
  if (done_) throw py::stop_iteration();
  cli::Report r;
  {
    py::gil_scoped_release nogil;
    if (!here_) {
      cli::WorkOptions options;
      options.explain_top = explain_ ? -1 : 0;
      here_ = std::make_unique<cli::Worker>(pack_->pack, options);
    }
    r = here_->Work(std::move(in));
  }
  return std::make_unique<PyResult>(std::move(r), pack_, explain_);
}

std::unique_ptr<PyResult> PathResults::Next() {
  if (done_) throw py::stop_iteration();
  if (jobs_ == 1) return NextHere();
  if (!started_) Start();
  for (;;) {
    bool pull = false;
    {
      std::lock_guard lock(mu_);
      // Names first: the workers wait for them.
      if (wanted_ && !names_ended_) {
        wanted_ = false;
        pull = true;
      } else if (ready_.empty() && !out_.empty()) {
        // Emit sleeps only on a full queue, so only then does it need waking.
        const bool was_full = out_.size() >= kOutResults;
        ready_.swap(out_);
        if (was_full) changed_.notify_all();
      } else if (ready_.empty() && finished_) {
        done_ = true;
      }
    }
    if (pull) {
      PullNames();
      continue;
    }
    if (!ready_.empty()) {
      cli::Report r = std::move(ready_.front());
      ready_.pop_front();
      return std::make_unique<PyResult>(std::move(r), pack_, explain_);
    }
    if (done_) {
      // Joined before failure_ is read, with the GIL released for other Python threads. As done_
      // is set, the exceptions below are raised once and later calls give StopIteration.
      if (driver_.joinable()) {
        py::gil_scoped_release nogil;
        driver_.join();
      }
      if (failure_) std::rethrow_exception(failure_);
      if (pending_) {
        std::unique_ptr<py::error_already_set> e = std::move(pending_);
        throw py::error_already_set(*e);
      }
      throw py::stop_iteration();
    }
    {
      py::gil_scoped_release nogil;
      std::unique_lock lock(mu_);
      // Wakes on whatever the top of the loop can act on, and at least every 100 ms for the signal
      // check below.
      changed_.wait_for(lock, std::chrono::milliseconds(100),
                        [&] { return !out_.empty() || finished_ || (wanted_ && !names_ended_); });
    }
    // A signal (Ctrl-C) is Python's to handle, also while a slow input
    // holds the next result up.
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
  }
}

void PathResults::Close() {
  done_ = true;
  ready_.clear();
  // Nothing to join when the driver was never started (one job, or no Next yet) or is already
  // joined, so Close may be called again.
  if (!driver_.joinable()) return;
  {
    std::lock_guard lock(mu_);
    // Set under the lock, so that a thread about to wait on changed_ cannot miss it.
    stop_ = true;
  }
  changed_.notify_all();
  py::gil_scoped_release nogil;
  driver_.join();
}

void BindBatch(py::module_& m) {
  py::class_<PathResults>(m, "PathResults", R"(Results of many paths, in input order.

An iterator: each step gives the next Result. close() stops the work; the
threads are also stopped when the iterator is dropped.)")
      .def("__iter__", [](py::object self) { return self; })
      .def("__next__", &PathResults::Next)
      .def("close", &PathResults::Close, "Stops the work; results not taken are dropped.")
      .def("__enter__", [](py::object self) { return self; })
      .def("__exit__", [](PathResults& self, const py::args&) { self.Close(); });

  // Joins the drivers while the interpreter is still whole.
  py::module_::import("atexit").attr("register")(py::cpp_function([] { PathResults::CloseAll(); }));
}

}  // namespace sornlib
