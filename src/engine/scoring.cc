/*
 * Walks a pattern block record by record against the head, summing points as it goes; the first
 * mismatch or negative record discards the whole sum.
 */
#include "engine/scoring.h"

#include <cstring>

#include "defs/records.h"

namespace sorn {

int32_t ScorePatterns(ByteView block, ByteView head, Trace* trace) {
  int32_t points = 0;
  bool sized = false;
  PatternCursor cursor(block);
  PatternRecord r;
  const auto fail = [&](bool rejected) {
    if (trace) {
      trace->rejected = rejected;
      trace->pattern_points = 0;
    }
    return 0;
  };
  while (cursor.Next(&r)) {
    // Noted before any check, so a record that fails stays in the trace with held false.
    if (trace) trace->patterns.push_back({r.offset, r.length, r.bytes, false, 0});
    if (r.status == RecordStatus::kNegative) return fail(true);
    if (r.bytes.empty()) {  // a size-0 pattern holds and adds nothing
      if (trace) trace->patterns.back().held = true;
      continue;
    }
    const size_t end = static_cast<size_t>(r.offset) + static_cast<size_t>(r.length);
    if (end > head.size() ||
        std::memcmp(r.bytes.data(), head.data() + r.offset, r.bytes.size()) != 0) {
      return fail(false);
    }
    const int32_t before = points;
    // Four bytes at offset 0 and then two elsewhere give 4000 + 2 = 4002.
    points =
        AddPoints(points, r.bytes.size(), r.offset == 0 ? kStartPatternPoints : kPatternPoints);
    sized = true;
    if (trace) {
      trace->patterns.back().held = true;
      // Subtracted unsigned because the sum may have wrapped, where a signed difference could
      // overflow.
      trace->patterns.back().points =
          static_cast<int32_t>(static_cast<uint32_t>(points) - static_cast<uint32_t>(before));
    }
  }
  if (!sized) return fail(false);
  if (trace) trace->pattern_points = points;
  return points;
}

}  // namespace sorn
