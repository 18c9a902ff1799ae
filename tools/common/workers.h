// Identification of the inputs by a pool of workers over one shared,
// read-only pack, with the reports handed on in input order.
#ifndef SORN_TOOLS_COMMON_WORKERS_H_
#define SORN_TOOLS_COMMON_WORKERS_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "inputs.h"
#include "report.h"
#include "sorn/identifier.h"

namespace sorn::cli {

struct WorkOptions {
  // Candidates that get a trace: 0 none, -1 all, else the best N.
  int32_t explain_top = 0;
  bool check_ext = false;
  bool check_ext_all = false;  // files without a candidate are marked too
  bool special_files = false;  // -s: read pipes and devices named directly
  bool uncompress = false;     // -z: identify what compressed data holds
  bool text = true;            // the text layer (not with --pack-only)
  bool encoding = false;       // the encoding of every file (--mime-encoding)
};

// The request an identification of these options makes.
Request RequestOf(const WorkOptions& options);

// Identifies one input at a time; one per thread.
class Worker {
 public:
  Worker(std::shared_ptr<const Pack> pack, const WorkOptions& options);
  Report Work(Input&& input);

 private:
  // With -z: while the best candidate is compressed data, what is inside.
  void LookInside(Source& outer, Report* r);

  Identifier identifier_;
  WorkOptions options_;
  host::FileOpener opener_;
};

// Identifies the inputs of `inputs` as they come, with `jobs` threads.
// `emit` sees every report once, in input order, on the calling thread;
// `tick` is called there with the number of reports emitted so far, at
// least every `tick_every`. Every thread is joined before this returns,
// also when `emit` throws.
void IdentifyAll(InputStream& inputs, const std::shared_ptr<const Pack>& pack,
                 const WorkOptions& options, int jobs, const std::function<void(Report&&)>& emit,
                 const std::function<void(size_t)>& tick, std::chrono::milliseconds tick_every);

}  // namespace sorn::cli

#endif  // SORN_TOOLS_COMMON_WORKERS_H_
