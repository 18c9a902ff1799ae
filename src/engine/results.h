// The ResultList: the matches of one analysis in slot (pack) order, ranked
// by points with an in-place partition-exchange sort.
#ifndef SORN_ENGINE_RESULTS_H_
#define SORN_ENGINE_RESULTS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sorn {

class ResultList {
 public:
  // Tables for `capacity` slots (positions 0..capacity), emptied.
  void Resize(int32_t capacity);

  // Result count 0, points and definition index 0, rankOrder the identity.
  // Only positions that a result used are touched; the rest already hold
  // their emptied values.
  void Empty();

  // Appends a match when points > 0; never writes past the capacity.
  void Append(int32_t definition, int32_t points);

  // Sorts points 1..count into descending order, exchanging rankOrder along.
  void Rank();

  int32_t count() const { return count_; }
  int32_t capacity() const { return static_cast<int32_t>(points_.size()) - 1; }

  // Reads by rank; 0 for any rank that names no result.
  int32_t PointsAtRank(int64_t rank) const { return InTable(rank) ? points_[rank] : 0; }
  int32_t DefinitionAtRank(int64_t rank) const {
    return InTable(rank) ? definition_[rank_order_[rank]] : 0;
  }

  // Raw tables, positions 0..capacity.
  const std::vector<int32_t>& points() const { return points_; }
  const std::vector<int32_t>& definition_index() const { return definition_; }
  const std::vector<int32_t>& rank_order() const { return rank_order_; }

 private:
  bool InTable(int64_t rank) const { return rank >= 1 && rank <= capacity(); }

  int32_t count_ = 0;
  int32_t dirty_ = 0;  // highest position written since the last emptying
  std::vector<int32_t> points_{0};
  std::vector<int32_t> definition_{0};
  std::vector<int32_t> rank_order_{0};
};

}  // namespace sorn

#endif  // SORN_ENGINE_RESULTS_H_
