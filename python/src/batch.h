// Many names at once: the ordered parallel pipeline of the tools, fed with
// names from a Python iterable or from a walk, giving results in input
// order through a Python iterator. Memory stays bounded: a window of names
// is in flight, and names are pulled from the iterable only as room frees.
//
// Only the thread that iterates touches Python: the pipeline's producer asks
// for names and that thread pulls them, when it next comes for a result or
// while it waits for one. The pipeline's threads never take the GIL.
#ifndef SORN_PYTHON_BATCH_H_
#define SORN_PYTHON_BATCH_H_

#include <pybind11/pybind11.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "inputs.h"
#include "records.h"
#include "report.h"
#include "workers.h"

namespace sornlib {

namespace py = pybind11;

// Threads for `jobs`: None gives one per core; at least 1, at most 1024
// (UsageError), an int (TypeError).
size_t JobsOf(const py::handle& jobs);

// Workers for single calls on paths, each made once and used again.
class WorkerPool {
 public:
  WorkerPool(std::shared_ptr<const sorn::Pack> pack, int32_t explain_top);
  cli::Report Work(cli::Input&& input) const;  // needs no GIL

 private:
  std::shared_ptr<const sorn::Pack> pack_;
  cli::WorkOptions options_;
  mutable std::mutex mu_;
  mutable std::vector<std::unique_ptr<cli::Worker>> idle_;
};

class PathResults {
 public:
  // Names pulled from the Python iterator `names`, by the iterating thread.
  // Links are followed, as for names given; with `follow` false they are
  // looked at as a walk finds them (reported as links).
  PathResults(std::shared_ptr<const PackInUse> pack, py::iterator names, bool follow, size_t jobs,
              bool explain);
  // The walk of `roots` (files, and folders walked depth first in byte
  // order of their names), listed by the pipeline's producer.
  PathResults(std::shared_ptr<const PackInUse> pack, std::vector<std::string> roots,
              bool follow_links, size_t jobs, bool explain);
  ~PathResults();
  PathResults(const PathResults&) = delete;
  PathResults& operator=(const PathResults&) = delete;

  // The next result, with the GIL; StopIteration at the end. An exception
  // that the iterable raised (or a name of the wrong type) is raised here
  // after the results of every name before it.
  std::unique_ptr<PyResult> Next();
  // Stops the work and joins every thread; results not taken are dropped.
  void Close();
  // Closes every iterator still open: at interpreter exit.
  static void CloseAll();

 private:
  struct Stopped {};

  void Start();
  void Drive();                      // the pipeline, on its own thread
  bool NextName(cli::Input* input);  // the pipeline's producer
  void Emit(cli::Report&& report);   // the pipeline's emitter
  void PullNames();                  // with the GIL, on the iterating thread
  // With one job: the next name pulled and identified on the iterating
  // thread itself (the GIL released for the work), no thread to hand over.
  std::unique_ptr<PyResult> NextHere();

  std::shared_ptr<const PackInUse> pack_;
  size_t jobs_;
  bool explain_;
  bool follow_ = true;
  py::iterator names_;                      // empty for a walk
  std::unique_ptr<cli::InputStream> walk_;  // for a walk

  std::mutex mu_;
  std::condition_variable changed_;
  std::deque<cli::Input> pulled_;  // names pulled, not yet taken by the producer
  bool wanted_ = false;            // the producer runs low on names
  bool names_ended_ = false;
  std::deque<cli::Report> out_;  // emitted, not yet taken
  bool stop_ = false;
  bool finished_ = false;  // the pipeline has returned
  std::exception_ptr failure_;

  // The iterating thread's own, under the GIL.
  std::deque<cli::Report> ready_;
  std::unique_ptr<py::error_already_set> pending_;  // from the iterable
  size_t pull_ = 1;                                 // names to pull next
  bool started_ = false, done_ = false;
  std::thread driver_;
  std::unique_ptr<cli::Worker> here_;  // NextHere's
};

void BindBatch(py::module_& m);

}  // namespace sornlib

#endif  // SORN_PYTHON_BATCH_H_
