/*
 * Keeps results in parallel arrays counted from 1 and sorts them by falling points with an
 * in-place quicksort. Ranking moves points_ and rank_order_ together while definition_ stays in
 * append order, so rank_order_ leads from a rank to its definition's slot.
 */
#include "engine/results.h"

#include <utility>

namespace sorn {

void ResultList::Resize(int32_t capacity) {
  const size_t size = capacity > 0 ? static_cast<size_t>(capacity) + 1 : 1;
  points_.assign(size, 0);
  definition_.assign(size, 0);
  rank_order_.resize(size);
  for (size_t p = 0; p < size; ++p) rank_order_[p] = static_cast<int32_t>(p);
  count_ = 0;
  dirty_ = 0;
}

void ResultList::Empty() {
  // dirty_ is the highest slot filled since the last reset, so the cost follows use, not capacity.
  for (int32_t p = 1; p <= dirty_; ++p) {
    points_[p] = 0;
    definition_[p] = 0;
    rank_order_[p] = p;
  }
  count_ = 0;
  dirty_ = 0;
}

void ResultList::Append(int32_t definition, int32_t points) {
  if (points <= 0 || count_ >= capacity()) return;
  ++count_;
  points_[count_] = points;
  definition_[count_] = definition;
  if (count_ > dirty_) dirty_ = count_;
}

void ResultList::Rank() {
  if (count_ <= 0) return;
  // Explicit stack: the larger part waits, the smaller goes on at once, so
  // the stack never holds more than log2(count) ranges.
  struct Range {
    int64_t lo, hi;
  };
  Range stack[64];
  int depth = 0;
  Range cur{1, count_};
  for (;;) {
    const int64_t lo = cur.lo, hi = cur.hi;
    const int32_t pivot = points_[lo + (hi - lo) / 2];
    int64_t i = lo, j = hi;
    // Both scans stop at values equal to the pivot, so ties can change order: points 5, 5 are
    // swapped once and rank_order_ becomes 2, 1.
    while (i <= j) {
      while (points_[i] > pivot && i < hi) ++i;
      while (points_[j] < pivot && j > lo) --j;
      if (i <= j) {
        if (i < j) {
          std::swap(points_[i], points_[j]);
          std::swap(rank_order_[i], rank_order_[j]);
        }
        ++i;
        --j;
      }
    }
    // Slots between j and i already hold the pivot value, and parts of one slot need no further
    // pass.
    const bool left = lo < j, right = i < hi;
    if (left && right) {
      const Range l{lo, j}, r{i, hi};
      const bool left_smaller = (j - lo) < (hi - i);
      stack[depth++] = left_smaller ? r : l;
      cur = left_smaller ? l : r;
    } else if (left) {
      cur = {lo, j};
    } else if (right) {
      cur = {i, hi};
    } else if (depth > 0) {
      cur = stack[--depth];
    } else {
      break;
    }
  }
}

}  // namespace sorn
