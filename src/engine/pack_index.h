// What an analysis needs to know about a pack beyond its definitions, made
// once per pack and shared, read-only, by every engine that uses it:
//   - which definitions can still match a given head: each definition is
//     filed under the offset and first byte of its first pattern record;
//     definitions whose first record cannot be filed are always scored, and
//     those that can never match are left out;
//   - every string record of the pack, in one search (made at the first
//     analysis that needs it).
// Candidates are scored in pack order, so results are exactly those of a
// walk over every definition.
#ifndef SORN_ENGINE_PACK_INDEX_H_
#define SORN_ENGINE_PACK_INDEX_H_

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "defs/definitions.h"
#include "engine/string_matcher.h"

namespace sorn {

class PackIndex {
 public:
  // Transition cells (4 bytes each) that the string automaton may use;
  // beyond, each needle is searched on its own, with the same results.
  static constexpr size_t kDefaultAutomatonCells = size_t{64} << 20;

  // `budget_per_byte`: see NeedleSearch.
  explicit PackIndex(std::shared_ptr<const DefinitionSet> defs,
                     size_t max_automaton_cells = kDefaultAutomatonCells,
                     size_t budget_per_byte = 8);

  const DefinitionSet& defs() const { return *defs_; }
  const std::shared_ptr<const DefinitionSet>& shared_defs() const { return defs_; }

  // The definitions that can match `head`, in pack order.
  void Candidates(ByteView head, std::vector<int32_t>* out) const;

  // A string record as the string test meets it.
  struct StringRecord {
    int32_t id;    // needle number; kEmptyString or kRejected otherwise
    int32_t size;  // bytes of the string (the points it earns / 500)
  };
  static constexpr int32_t kEmptyString = -1;  // size 0: found in any non-empty text
  static constexpr int32_t kRejected = -2;     // negative length: the definition fails
  // After Candidates (which makes the tables), the records of definition d.
  const StringRecord* StringsBegin(int32_t d) const {
    return records_.data() + record_start_[d - 1];
  }
  const StringRecord* StringsEnd(int32_t d) const { return records_.data() + record_start_[d]; }

  size_t needle_count() const {
    Build();
    return needles_.size();
  }

  // The search over every needle, made at the first call.
  const NeedleSearch& search() const;

  // Makes the tables and the search now, so that a caller expecting many
  // analyses can have them made ahead, on a thread of its choice.
  void Prepare() const { search(); }

  const uint8_t (&upper_table() const)[256] { return upper_; }

 private:
  // The tables below are written once, by Build, under built_.
  void Build() const;
  void BuildTables() const;

  std::shared_ptr<const DefinitionSet> defs_;
  mutable std::once_flag built_;

  // Filed definitions, one group per distinct first-record offset
  // (ascending). A group's definitions are found by the head byte at that
  // offset (257 starts into `filed_`); in a larger group, those whose first
  // record has two bytes or more by a hash of the two head bytes
  // (2^pair_bits + 1 starts).
  struct Group {
    int32_t offset;
    uint32_t by_byte;  // into starts_, or kNone
    uint32_t by_pair;  // into starts_, or kNone
    uint32_t pair_bits;
  };
  static constexpr uint32_t kNone = UINT32_MAX;
  // A filed definition with the first bytes (up to four) of its first
  // record, checked against the head before the definition is scored.
  struct Filed {
    int32_t def;
    uint32_t prefix;  // in memory order, unused bytes zero
    uint32_t mask;    // 0xFF for each byte of the prefix
    uint32_t prefix_len;
  };
  mutable std::vector<Group> groups_;
  mutable std::vector<uint32_t> starts_;
  mutable std::vector<Filed> filed_;
  mutable std::vector<int32_t> always_;  // definitions scored whatever the head

  mutable std::vector<uint32_t> record_start_;  // per definition, into records_
  mutable std::vector<StringRecord> records_;
  mutable std::vector<std::string> needles_;

  size_t max_automaton_cells_;
  size_t budget_per_byte_;
  uint8_t upper_[256];
  mutable std::once_flag search_once_;
  mutable std::unique_ptr<NeedleSearch> search_;
};

}  // namespace sorn

#endif  // SORN_ENGINE_PACK_INDEX_H_
