// Identification of the inputs by a pool of engines over one shared,
// read-only pack, with the reports handed on in input order.
#ifndef SORN_TOOLS_SORN_WORKERS_H_
#define SORN_TOOLS_SORN_WORKERS_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/explain.h"
#include "engine/pack_index.h"
#include "inputs.h"

namespace sorn::cli {

struct Candidate {
  int32_t definition = 0;  // index into the pack, from 1
  int32_t points = 0;
  Explanation why;  // filled for the candidates shown, with --explain
};

struct Report {
  enum class Kind {
    kIdentified,  // matched at least one definition
    kUnknown,     // read, matched nothing
    kFolder,      // named without -r
    kLink,        // a symbolic link met during a walk, not followed
    kSpecial,     // a device, socket or pipe that is not read
    kSkipped,     // left out by the walk (a link loop)
    kError,       // could not be read
  };
  std::string_view path;  // the input's, which outlives the report
  bool is_stdin = false;
  Kind kind = Kind::kUnknown;
  std::string detail;                 // the error, the link's target, the kind of special file
  uint64_t size = 0;                  // bytes read: the file's size or the stream's length
  std::vector<Candidate> candidates;  // every candidate, rank 1 first
  int64_t total_points = 0;           // over every candidate
  bool ext_mismatch = false;          // with --check-ext
};

struct WorkOptions {
  // Candidates that get an explanation: 0 none, -1 all, else the best N.
  int32_t explain_top = 0;
  bool check_ext = false;
};

// Identifies one input with one engine; not shared between threads.
class Identifier {
 public:
  Identifier(std::shared_ptr<const PackIndex> pack, const WorkOptions& options);
  ~Identifier();
  Report Identify(const Input& input);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Tells whether `path`'s extension is the extension of some candidate.
bool ExtensionFits(std::string_view path, const Report& report, const DefinitionSet& defs);

// Identifies `inputs` with `jobs` threads. `emit` sees every report once, in
// input order, on the calling thread; `tick` is called there with the
// number of reports emitted so far, at least every `tick_every`.
void IdentifyAll(const std::vector<Input>& inputs, std::shared_ptr<const PackIndex> pack,
                 const WorkOptions& options, int jobs,
                 const std::function<void(const Report&)>& emit,
                 const std::function<void(size_t)>& tick, std::chrono::milliseconds tick_every);

}  // namespace sorn::cli

#endif  // SORN_TOOLS_SORN_WORKERS_H_
