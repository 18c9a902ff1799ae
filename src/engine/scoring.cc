/*
 * Walks a pattern block record by record against the head, summing points while records match and
 * giving up with 0 at the first that does not; one template serves both the plain and the traced
 * walk.
 */
#include "engine/scoring.h"

#include <cstring>

#include "pack/records.h"

namespace sorn {
namespace {

// The walk, with or without noting each record: the untraced form, which
// every analysis runs, carries no test for the trace.
template <bool kTraced>
int32_t Walk(ByteView block, ByteView head, Trace* trace) {
  int32_t points = 0;
  bool sized = false;
  PatternCursor cursor(block);
  PatternRecord r;
  const auto fail = [&](bool rejected) {
    if constexpr (kTraced) {
      trace->rejected = rejected;
      trace->pattern_points = 0;
    }
    return 0;
  };
  while (cursor.Next(&r)) {
    // Noted before any check, so a record that fails stays last in the trace with held false.
    if constexpr (kTraced) trace->patterns.push_back({r.offset, r.length, r.bytes, false, 0});
    if (r.status == RecordStatus::kNegative) return fail(true);
    if (r.bytes.empty()) {  // a size-0 pattern holds and adds nothing
      if constexpr (kTraced) trace->patterns.back().held = true;
      continue;
    }
    // Uses the stored length, so a cut record must fit the head in full though only its present
    // bytes are compared.
    const size_t end = static_cast<size_t>(r.offset) + static_cast<size_t>(r.length);
    if (end > head.size() ||
        std::memcmp(r.bytes.data(), head.data() + r.offset, r.bytes.size()) != 0) {
      return fail(false);
    }
    const int32_t before = points;
    // Three bytes at offset 0 add 3000; at offset 4 they add 3.
    points =
        AddPoints(points, r.bytes.size(), r.offset == 0 ? kStartPatternPoints : kPatternPoints);
    sized = true;
    if constexpr (kTraced) {
      trace->patterns.back().held = true;
      // Unsigned subtraction undoes the wrap in AddPoints, keeping the share right after an
      // overflow.
      trace->patterns.back().points =
          static_cast<int32_t>(static_cast<uint32_t>(points) - static_cast<uint32_t>(before));
    }
  }
  if (!sized) return fail(false);
  if constexpr (kTraced) trace->pattern_points = points;
  return points;
}

}  // namespace

int32_t ScorePatterns(ByteView block, ByteView head, Trace* trace) {
  return trace ? Walk<true>(block, head, trace) : Walk<false>(block, head, nullptr);
}

}  // namespace sorn
