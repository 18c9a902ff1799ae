// One identification engine: a definition set and its index, the current
// submission and the result list. Engines share nothing but the immutable
// definitions and indexes they are given, so one engine per thread is safe.
//
// Calls report a Status with a reason; the exported functions' Session
// (src/api/session.h) maps it to their 0/1 results.
#ifndef SORN_ENGINE_ENGINE_H_
#define SORN_ENGINE_ENGINE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content.h"
#include "engine/pack_index.h"
#include "engine/results.h"
#include "pack/definitions.h"
#include "sorn/source.h"
#include "sorn/status.h"
#include "sorn/trace.h"

namespace sorn {

class Engine {
 public:
  // How an analysis runs; fixed for the engine's life. The defaults are
  // the exported functions' (docs/identification.md, "Yielding" and
  // "Reading twice"); hosts that identify many files turn all three.
  struct Options {
    // Yield the processor after every definition and every string found.
    bool yield = true;
    // Keep the buffer of a file's contents (up to 10 MiB) from one analysis
    // to the next rather than releasing it when the analysis returns.
    bool keep_buffer = false;
    // Contents that the head read took whole (2048 bytes or fewer) serve
    // as the ScanText without a second read.
    bool reuse_whole_head = false;
    // Contents read and searched in pieces that stay in the processor's
    // cache, and read no further once every string sought is found, rather
    // than read whole and then searched, where the source reads small
    // pieces cheaply (Source::SmallReadsAreCheap). The same strings are
    // found; an analysis that traces reads them whole (the trace says where
    // each string stands).
    bool scan_in_pieces = false;
  };

  Engine();
  explicit Engine(const Options& options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Uses `defs`; their index is made at the first analysis. Empties the
  // results and keeps the submission.
  void SetDefinitions(std::shared_ptr<const DefinitionSet> defs);
  // Uses an index that other engines may share (one per thread).
  void SetIndex(std::shared_ptr<const PackIndex> index);
  const DefinitionSet& definitions() const { return *defs_; }

  // Submits a source; `name` is what the submission keeps. Reads the head
  // and releases the source again. Empties the results. The engine
  // owns the source, or, for the second form, borrows it until the next
  // submission (the caller keeps it alive).
  Status Submit(std::string name, std::unique_ptr<Source> source);
  Status Submit(std::string name, Source* source);
  // Ends the submission (the source is no longer used); the results stay.
  void Withdraw();

  // Scores every definition read from the pack in pack order, then ranks.
  // Each analysis starts from an emptied result list. Fails when nothing is
  // submitted, or when the contents could not be read for a string test
  // (the matches found are ranked all the same).
  Status Analyze();

  // Whether an analysis traces the scoring of every definition it lists
  // (TraceAtRank): which records held, which strings were found and where,
  // and the points of each.
  void set_trace(bool trace) { trace_ = trace; }

  const ResultList& results() const { return results_; }
  // The trace of the result at `rank` (1 to the result count) of the last
  // analysis made with tracing on.
  const Trace& TraceAtRank(int32_t rank) const;

  bool submitted() const { return submitted_; }
  const std::string& file_name() const { return name_; }
  const std::string& head() const { return head_; }
  // The contents' size as the submission took it.
  uint64_t size() const { return size_; }

 private:
  class ContentText;
  int32_t ScoreStrings(int32_t d, int32_t points, ContentText* text, Status* status,
                       Trace* trace) const;
  void EnsureIndex();

  std::shared_ptr<const DefinitionSet> defs_;
  std::shared_ptr<const PackIndex> index_;  // made at the first analysis when not given
  // Working memory of an analysis, reused: the candidates and their pattern
  // points, the needles that their strings ask for, the search's own.
  std::vector<int32_t> candidates_;
  std::vector<int32_t> pattern_points_;
  std::vector<int32_t> live_;
  std::vector<Trace> candidate_traces_;
  NeedleSearch::Scratch search_scratch_;
  ScanBuffer scan_buffer_;  // the contents during an analysis, reused
  std::string name_;
  std::string head_;
  uint64_t size_ = 0;
  bool head_is_whole_ = false;  // the head holds every byte of the contents
  std::unique_ptr<Source> owned_source_;
  Source* source_ = nullptr;
  bool submitted_ = false;
  Options options_;
  bool trace_ = false;
  ResultList results_;
  std::vector<Trace> traces_;  // by slot, with tracing on
};

}  // namespace sorn

#endif  // SORN_ENGINE_ENGINE_H_
