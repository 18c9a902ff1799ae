// The two tests of a definition. Both see only bytes: the head kept at
// submission, and the ScanText of one analysis.
#ifndef SORN_ENGINE_SCORING_H_
#define SORN_ENGINE_SCORING_H_

#include <cstdint>
#include <string>

#include "defs/bytes.h"

namespace sorn {

inline constexpr int32_t kHeadBytes = 2048;
inline constexpr int32_t kWholeFileLimit = 10485760;
inline constexpr int32_t kSliceBytes = kWholeFileLimit / 2;
inline constexpr int32_t kStartPatternPoints = 1000;
inline constexpr int32_t kPatternPoints = 1;
inline constexpr int32_t kStringPoints = 500;
inline constexpr char kSliceJoin = '|';

// Points are signed 32-bit sums that wrap on overflow.
inline int32_t AddPoints(int32_t points, uint64_t bytes, int32_t weight) {
  return static_cast<int32_t>(static_cast<uint32_t>(points) +
                              static_cast<uint32_t>(bytes) * static_cast<uint32_t>(weight));
}

// Pattern test: the points of a pattern block against the head; 0 when a
// pattern fails, when the block holds no pattern of size 1 or more, or when
// a record's offset or length reads negative.
int32_t ScorePatterns(ByteView block, ByteView head);

// The upper-cased file contents searched by the string test. Loaded at the
// first string test that finds it empty, through a loader that fills the raw
// bytes (the whole file, or its two slices joined by "|").
class ScanText {
 public:
  // Fills `raw` and returns true, or returns false when the file cannot be
  // opened.
  using Loader = bool (*)(void* context, std::string* raw);

  ScanText(Loader loader, void* context) : loader_(loader), context_(context) {}

  // Loads the text when it is empty; false when loading failed.
  bool Ensure();
  ByteView text() const { return text_; }

 private:
  Loader loader_;
  void* context_;
  std::string text_;
};

struct StringOutcome {
  int32_t points;
  bool load_failed;  // the analysis as a whole then answers 0
  int32_t found;     // strings found, each followed by a yield in the library
};

// String test: adds 500 per byte of every string found to `points`; 0 on
// the first string not found, on a failed load, or on a record whose length
// reads negative (rejected before anything is loaded for it).
StringOutcome ScoreStrings(ByteView block, int32_t points, ScanText* scan);

// Finds `needle` in `hay` in time linear in both.
bool Contains(ByteView hay, ByteView needle);

// Fills `raw` with the ScanText bytes of the named file before upper-casing.
bool ReadScanTextOfFile(const std::string& name, std::string* raw);

}  // namespace sorn

#endif  // SORN_ENGINE_SCORING_H_
