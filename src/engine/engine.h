// One identification engine: a loaded definition set, the current
// submission and the result list. Engines share nothing but the definition
// sets they are given, so one engine per thread is safe.
#ifndef SORN_ENGINE_ENGINE_H_
#define SORN_ENGINE_ENGINE_H_

#include <cstdint>
#include <memory>
#include <string>

#include "SornLib.h"
#include "defs/definitions.h"
#include "engine/pack_index.h"
#include "engine/results.h"

namespace sorn {

// Where a submission's bytes come from: a named file by default, anything
// else (a pipe kept in memory) for the tools.
class ContentSource {
 public:
  virtual ~ContentSource() = default;
  // The first min(size, 2048) bytes; false when the file cannot be opened.
  virtual bool ReadHead(std::string* head) = 0;
  // The raw ScanText bytes (the whole file up to 10485760 bytes, else the
  // first and last 5242880 joined by "|"); false when it cannot be opened.
  virtual bool ReadScanText(std::string* raw) = 0;
};

class Engine {
 public:
  Engine();

  // Replaces the definitions with folder + "SornDefs.SRN" (null: empty
  // folder). Returns the pack's declared count; empties the results and
  // keeps the submission.
  int32_t LoadDefsPack(const char* folder);
  void SetDefinitions(std::shared_ptr<const DefinitionSet> defs);
  // Uses an index that other engines may share (one per thread).
  void SetPack(std::shared_ptr<const PackIndex> pack);
  const std::shared_ptr<const DefinitionSet>& definitions() const { return pack_->shared_defs(); }
  const std::shared_ptr<const PackIndex>& pack() const { return pack_; }

  // Submits a named file (null: empty name). 1 when its head was read.
  int32_t SubmitFile(const char* filename);
  // Submits from any source; `name` is what the submission keeps.
  int32_t Submit(std::string name, std::unique_ptr<ContentSource> source);

  // Scores every definition read from the pack in pack order, then ranks.
  // Each analysis starts from an emptied result list.
  int32_t Analyze();

  // The answers of Sorn_GetInfo.
  int32_t GetInfo(int32_t code, int32_t index, char* buffer) const;

  // The exported functions yield after every definition and every string
  // found; engines in the tools run without.
  void set_yield(bool yield) { yield_ = yield; }

  // Whether the buffer of a file's contents (up to 10 MiB) stays allocated
  // from one analysis to the next. The exported functions release it when
  // the analysis returns; tools that identify many files keep it.
  void set_keep_buffer(bool keep) { keep_buffer_ = keep; }

  const ResultList& results() const { return results_; }
  bool submitted() const { return submitted_; }
  const std::string& file_name() const { return name_; }
  const std::string& head() const { return head_; }

 private:
  int32_t ScoreDefinition(int32_t d, class ContentText* text, bool* ok) const;

  std::shared_ptr<const PackIndex> pack_;
  std::vector<int32_t> candidates_;
  std::string scan_buffer_;  // the contents during an analysis, reused
  std::string name_;
  std::string head_;
  std::unique_ptr<ContentSource> source_;
  bool submitted_ = false;
  bool yield_ = true;
  bool keep_buffer_ = false;
  ResultList results_;
};

// The file source used by SubmitFile.
std::unique_ptr<ContentSource> MakeFileSource(std::string name);

// A source over bytes in memory, giving exactly what a file of those bytes
// would give.
std::unique_ptr<ContentSource> MakeMemorySource(std::string bytes);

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
