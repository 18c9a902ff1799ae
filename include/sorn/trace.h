// sorn::Trace: why a definition scored what it did, record by record, as
// the engine's own scoring walk met the records. Views point into the pack,
// which the result keeps alive.
#ifndef SORN_TRACE_H_
#define SORN_TRACE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sorn {

struct PatternTrace {
  int32_t offset = 0;      // as stored (signed 16-bit)
  int32_t length = 0;      // as stored; `bytes` may be shorter in a cut block
  std::string_view bytes;  // the pattern's bytes
  bool held = false;
  int32_t points = 0;  // what the record added
};

struct StringTrace {
  std::string_view bytes;  // as stored (upper-cased)
  bool found = false;
  uint64_t offset = 0;  // where it first stands in the contents, when found
  int32_t points = 0;
};

struct Trace {
  // Records in block order, up to and including the first that failed.
  std::vector<PatternTrace> patterns;
  std::vector<StringTrace> strings;
  int32_t pattern_points = 0;  // after the pattern test
  int32_t points = 0;          // final
  bool rejected = false;       // a record read a negative offset or length
  bool load_failed = false;    // the contents could not be read for the strings
  // For a candidate of no definition (the text layer's, empty contents'):
  // why it leads, in one sentence; the records above are then empty.
  std::string layer;
};

}  // namespace sorn

#endif  // SORN_TRACE_H_
