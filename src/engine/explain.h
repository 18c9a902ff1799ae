// Why a definition scored what it did: the pattern and string tests of the
// engine, walked record by record with each record's share of the points.
// The walk follows ScorePatterns and ScoreStrings rule for rule, so the
// total is always the points that Engine::Analyze gives the definition.
#ifndef SORN_ENGINE_EXPLAIN_H_
#define SORN_ENGINE_EXPLAIN_H_

#include <cstdint>
#include <string>
#include <vector>

#include "defs/bytes.h"
#include "defs/definitions.h"
#include "engine/scoring.h"

namespace sorn {

struct PatternReason {
  int32_t offset = 0;  // as stored (signed 16-bit)
  int32_t length = 0;  // as stored; `bytes` may be shorter in a cut block
  std::string bytes;
  bool held = false;
  int32_t points = 0;  // what the record added
};

struct StringReason {
  std::string bytes;
  bool found = false;
  // First occurrence in the ScanText, when found (see ScanTextToFileOffset).
  uint64_t scan_position = 0;
  int32_t points = 0;
};

struct Explanation {
  // Records in block order, up to and including the first that failed.
  std::vector<PatternReason> patterns;
  std::vector<StringReason> strings;
  int32_t pattern_points = 0;  // after the pattern test
  int32_t points = 0;          // final, as Engine::Analyze gives them
  bool rejected = false;       // a record read a negative offset or length
  bool load_failed = false;    // the ScanText could not be loaded
};

// Explains `def` against the submitted head and the analysis' ScanText. The
// ScanText is loaded only if the string test would load it.
Explanation Explain(const Definition& def, ByteView head, ScanText* scan);

// The file offset of a ScanText position, for a file of `file_size` bytes:
// the same position for a whole file; past the "|" join of a sliced one,
// counted from the start of the trailing slice.
uint64_t ScanTextToFileOffset(uint64_t scan_position, uint64_t file_size);

}  // namespace sorn

#endif  // SORN_ENGINE_EXPLAIN_H_
