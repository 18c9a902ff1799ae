/*
 * Fixes how ResultList stores and ranks results. Resize sets the capacity, Append fills slots from
 * 1 in call order, and Rank then sorts by descending points while rank_order records which slot
 * each rank came from. The order among equal points is part of the contract: it follows the
 * partition exchange and is not stable, so another sorting method would fail here.
 */
#include "engine/results.h"

#include <gtest/gtest.h>

#include <vector>

namespace sorn {
namespace {

// Slots count from 1, so points_by_slot[0] belongs to slot 1.
struct RankCase {
  std::vector<int32_t> points_by_slot;
  std::vector<int32_t> slots_by_rank;
};

// Callers must pass positive points: Append skips the others, and later slots would no longer
// match their place in `points`. `ranked` may be null when only the slots matter.
std::vector<int32_t> RankSlots(const std::vector<int32_t>& points, std::vector<int32_t>* ranked) {
  ResultList list;
  list.Resize(static_cast<int32_t>(points.size()) + 2);
  for (size_t s = 0; s < points.size(); ++s) list.Append(static_cast<int32_t>(s) + 1, points[s]);
  list.Rank();
  std::vector<int32_t> slots;
  for (int32_t r = 1; r <= list.count(); ++r) {
    slots.push_back(list.rank_order()[r]);
    if (ranked) ranked->push_back(list.PointsAtRank(r));
  }
  return slots;
}

TEST(RankingTest, RanksFollowThePartitionExchangeOrder) {
  // Take {100, 200, 100} with the middle element as pivot: 200 trades places with the first 100,
  // giving slots 2, 1, 3. The remaining pair of equal 100s is exchanged as well, which gives 2, 3,
  // 1.
  const RankCase cases[] = {
      {{7}, {1}},
      {{5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}},
      {{1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}},
      {{100, 200, 100}, {2, 3, 1}},
      {{300, 300, 100}, {2, 1, 3}},
      {{100, 300, 300}, {3, 2, 1}},
      {{10, 20, 10, 20}, {4, 2, 1, 3}},
  };
  for (const RankCase& c : cases) {
    std::vector<int32_t> ranked;
    EXPECT_EQ(RankSlots(c.points_by_slot, &ranked), c.slots_by_rank);
    for (size_t r = 1; r < ranked.size(); ++r) EXPECT_GE(ranked[r - 1], ranked[r]);
  }
}

TEST(RankingTest, EqualPointsFollowPartitionOrder) {
  // Equal elements are swapped too. With four, the first pass reverses the slots to 4, 3, 2, 1,
  // and sorting each half swaps its pair again: 3, 4, 1, 2.
  const std::vector<std::vector<int32_t>> expected = {
      {2, 1}, {3, 2, 1}, {3, 4, 1, 2}, {4, 5, 3, 1, 2}, {7, 6, 8, 10, 9, 2, 1, 3, 5, 4}};
  for (const auto& slots : expected) {
    EXPECT_EQ(RankSlots(std::vector<int32_t>(slots.size(), 42), nullptr), slots);
  }
}

TEST(RankingTest, PointsReorderAndDefinitionIndexStays) {
  ResultList list;
  list.Resize(9);
  list.Append(3, 100);
  list.Append(7, 200);
  list.Append(9, 100);
  list.Rank();
  // Rank 1 leads to slot 2 through rank_order, and slot 2 holds definition 7. The definition list
  // itself keeps its append order, with an unused 0 at position 0.
  EXPECT_EQ(list.DefinitionAtRank(1), 7);
  EXPECT_EQ(list.DefinitionAtRank(2), 9);
  EXPECT_EQ(list.DefinitionAtRank(3), 3);
  EXPECT_EQ(list.PointsAtRank(1), 200);
  EXPECT_EQ(
      std::vector<int32_t>(list.definition_index().begin(), list.definition_index().begin() + 4),
      (std::vector<int32_t>{0, 3, 7, 9}));
}

TEST(RankingTest, ComparesAsSignedIntegers) {
  std::vector<int32_t> ranked;
  RankSlots({5, INT32_MAX, 1}, &ranked);
  EXPECT_EQ(ranked, (std::vector<int32_t>{INT32_MAX, 5, 1}));
}

TEST(RankingTest, LongListsNeedNoDeepRecursion) {
  // Orders that drive a naive recursive quicksort deep: all equal, and
  // ascending runs; two million results.
  for (int kind = 0; kind < 2; ++kind) {
    const int32_t n = 2000000;
    ResultList list;
    list.Resize(n);
    for (int32_t s = 1; s <= n; ++s) list.Append(s, kind == 0 ? 9 : s);
    list.Rank();
    for (int32_t r = 2; r <= n; ++r) ASSERT_GE(list.PointsAtRank(r - 1), list.PointsAtRank(r));
    // Sorted points alone would not show a slot listed twice. As n ranks must cover all n slots,
    // each slot has to occur exactly once.
    std::vector<bool> seen(static_cast<size_t>(n) + 1);
    for (int32_t r = 1; r <= n; ++r) seen[static_cast<size_t>(list.rank_order()[r])] = true;
    for (int32_t s = 1; s <= n; ++s) ASSERT_TRUE(seen[static_cast<size_t>(s)]);
  }
}

TEST(ResultListTest, AppendSkipsNonPositivePointsAndNeverPassesTheCapacity) {
  ResultList list;
  list.Resize(2);
  list.Append(1, 0);
  list.Append(2, -5);
  list.Append(3, 10);
  list.Append(4, 20);
  // The list is full by now, so the highest score is dropped: arrival order decides what is kept,
  // not points.
  list.Append(5, 30);
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.definition_index()[1], 3);
  EXPECT_EQ(list.definition_index()[2], 4);
}

TEST(ResultListTest, EmptyingRestoresEveryPosition) {
  ResultList list;
  list.Resize(5);
  list.Append(4, 10);
  list.Append(5, 20);
  list.Rank();
  // Ranking first has turned rank_order into 2, 1, so Empty has something to undo; each position
  // must map to itself again.
  list.Empty();
  EXPECT_EQ(list.count(), 0);
  for (int32_t p = 0; p <= 5; ++p) {
    EXPECT_EQ(list.points()[p], 0);
    EXPECT_EQ(list.definition_index()[p], 0);
    EXPECT_EQ(list.rank_order()[p], p);
  }
  EXPECT_EQ(list.PointsAtRank(-1), 0);
  // With a capacity of 5, rank 6 is the first one outside the list; it yields 0 instead of reading
  // past the end.
  EXPECT_EQ(list.PointsAtRank(6), 0);
  EXPECT_EQ(list.DefinitionAtRank(99), 0);
}

}  // namespace
}  // namespace sorn
