// One identification engine: a definition set and its index, the current
// submission and the result list. Engines share nothing but the immutable
// definitions and indexes they are given, so one engine per thread is safe.
//
// Calls report a Status with a reason; the exported functions map it to
// their 0/1 results.
#ifndef SORN_ENGINE_ENGINE_H_
#define SORN_ENGINE_ENGINE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SornLib.h"
#include "pack/definitions.h"
#include "engine/content.h"
#include "engine/pack_index.h"
#include "engine/results.h"
#include "sorn/source.h"
#include "sorn/status.h"
#include "sorn/trace.h"

namespace sorn {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Replaces the definitions with folder + "SornDefs.SRN" (null: empty
  // folder) and returns the count its header declares (0 for no pack).
  // Empties the results and keeps the submission. `*status`, when given,
  // says why no pack could be read.
  int32_t LoadDefsPack(const char* folder, Status* status = nullptr);
  // Uses `defs`; their index is made at the first analysis.
  void SetDefinitions(std::shared_ptr<const DefinitionSet> defs);
  // Uses an index that other engines may share (one per thread).
  void SetIndex(std::shared_ptr<const PackIndex> index);
  const DefinitionSet& definitions() const { return *defs_; }

  // Submits the named file (null: empty name): keeps the name and reads the
  // head, closing the file again. Empties the results.
  Status SubmitFile(const char* filename);
  // Submits any source; `name` is what the submission keeps. The engine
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

  // The answers of Sorn_GetInfo.
  int32_t GetInfo(int32_t code, int32_t index, char* buffer) const;

  // The exported functions yield after every definition and every string
  // found; engines in the tools run without.
  void set_yield(bool yield) { yield_ = yield; }

  // Whether the buffer of a file's contents (up to 10 MiB) stays allocated
  // from one analysis to the next. The exported functions release it when
  // the analysis returns; tools that identify many files keep it.
  void set_keep_buffer(bool keep) { keep_buffer_ = keep; }

  // Contents that the head read took whole (2048 bytes or fewer) serve as
  // the ScanText without a second read. The exported functions read the
  // file again at analysis, as the library's rules say; tools need not.
  void set_reuse_whole_head(bool reuse) { reuse_whole_head_ = reuse; }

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
  bool yield_ = true;
  bool keep_buffer_ = false;
  bool reuse_whole_head_ = false;
  bool trace_ = false;
  ResultList results_;
  std::vector<Trace> traces_;  // by slot, with tracing on
};

// The information codes, as the public header fixes them.
inline constexpr int32_t kInfoResultCount = SORN_INFO_RESULT_COUNT;
inline constexpr int32_t kInfoResultType = SORN_INFO_RESULT_TYPE;
inline constexpr int32_t kInfoResultExt = SORN_INFO_RESULT_EXT;
inline constexpr int32_t kInfoResultPoints = SORN_INFO_RESULT_POINTS;
inline constexpr int32_t kInfoLibVersion = SORN_INFO_LIB_VERSION;
inline constexpr int32_t kInfoDefCount = SORN_INFO_DEF_COUNT;
inline constexpr int32_t kInfoTextMax = SORN_INFO_TEXT_MAX;

}  // namespace sorn

#endif  // SORN_ENGINE_ENGINE_H_
