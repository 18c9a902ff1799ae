// The weights of the two tests and the pattern test itself, which sees only
// the head kept at submission.
#ifndef SORN_ENGINE_SCORING_H_
#define SORN_ENGINE_SCORING_H_

#include <cstdint>

#include "pack/bytes.h"
#include "sorn/source.h"
#include "sorn/trace.h"

namespace sorn {

inline constexpr int32_t kStartPatternPoints = 1000;  // per pattern byte at offset 0
inline constexpr int32_t kPatternPoints = 1;          // per pattern byte elsewhere
inline constexpr int32_t kStringPoints = 500;         // per byte of a string found

// Points are signed 32-bit sums that wrap on overflow.
inline int32_t AddPoints(int32_t points, uint64_t bytes, int32_t weight) {
  return static_cast<int32_t>(static_cast<uint32_t>(points) +
                              static_cast<uint32_t>(bytes) * static_cast<uint32_t>(weight));
}

// Pattern test: the points of a pattern block against the head; 0 when a
// pattern fails, when the block holds no pattern of size 1 or more, or when
// a record's offset or length reads negative. With `trace`, every record
// walked is noted there (and its pattern_points set).
int32_t ScorePatterns(ByteView block, ByteView head, Trace* trace = nullptr);

}  // namespace sorn

#endif  // SORN_ENGINE_SCORING_H_
