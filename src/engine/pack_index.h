// What an analysis needs to know about a pack beyond its definitions, made
// whole when the index is made and shared, read-only, by every engine that
// uses it:
//   - which definitions can still match a given head: each definition is
//     filed under the offset and first byte of its first pattern record;
//     definitions whose first record cannot be filed are always scored, and
//     those that can never match are left out;
//   - every string record of the pack, in one search, and each
//     definition's records as needle numbers.
// Candidates are scored in pack order, so results are exactly those of a
// walk over every definition.
#ifndef SORN_ENGINE_PACK_INDEX_H_
#define SORN_ENGINE_PACK_INDEX_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/search/needle_search.h"
#include "pack/definitions.h"

namespace sorn {

class PackIndex {
 public:
  // How the string search runs (its roads give the same results; tests
  // take each of them).
  using Limits = NeedleSearch::Options;

  // Makes the whole index of `defs`.
  static std::shared_ptr<const PackIndex> Make(const std::shared_ptr<const DefinitionSet>& defs);
  static std::shared_ptr<const PackIndex> Make(const std::shared_ptr<const DefinitionSet>& defs,
                                               Limits limits);
  PackIndex(const std::shared_ptr<const DefinitionSet>& defs, Limits limits);
  PackIndex(const PackIndex&) = delete;
  PackIndex& operator=(const PackIndex&) = delete;

  const DefinitionSet& defs() const { return *defs_; }
  const std::shared_ptr<const DefinitionSet>& shared_defs() const { return defs_; }

  // The definitions that can match `head`, in pack order.
  void Candidates(ByteView head, std::vector<int32_t>* out) const;

  // A string record as the string test meets it.
  struct StringSlot {
    int32_t id;    // needle number; kEmptyString or kRejected otherwise
    int32_t size;  // bytes of the string (the points it earns / 500)
  };
  static constexpr int32_t kEmptyString = -1;  // size 0: found in any non-empty text
  static constexpr int32_t kRejected = -2;     // negative length: the definition fails
  // The string records of definition d.
  const StringSlot* StringsBegin(int32_t d) const { return slots_.data() + slot_start_[d - 1]; }
  const StringSlot* StringsEnd(int32_t d) const { return slots_.data() + slot_start_[d]; }

  // Appends the needles that definition d's string test may ask about: its
  // records' up to the first that rejects the definition. (The analysis
  // searches for those of the definitions whose patterns hold.)
  void AppendNeedlesOf(int32_t d, std::vector<int32_t>* out) const {
    for (const StringSlot *r = StringsBegin(d), *end = StringsEnd(d); r != end; ++r) {
      if (r->id == kRejected) break;
      if (r->id >= 0) out->push_back(r->id);
    }
  }

  const std::string& needle(int32_t id) const { return search_.needle(id); }
  const NeedleSearch& search() const { return search_; }

 private:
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
  struct Tables {
    std::vector<Group> groups;
    std::vector<uint32_t> starts;
    std::vector<Filed> filed;
    std::vector<int32_t> always;       // definitions scored whatever the head
    std::vector<uint32_t> slot_start;  // per definition, into slots
    std::vector<StringSlot> slots;
    std::vector<std::string> needles;
  };
  static Tables BuildTables(const DefinitionSet& defs);
  PackIndex(std::shared_ptr<const DefinitionSet> defs, Tables tables, Limits limits);

  const std::shared_ptr<const DefinitionSet> defs_;
  const std::vector<Group> groups_;
  const std::vector<uint32_t> starts_;
  const std::vector<Filed> filed_;
  const std::vector<int32_t> always_;
  const std::vector<uint32_t> slot_start_;
  const std::vector<StringSlot> slots_;
  const NeedleSearch search_;
};

}  // namespace sorn

#endif  // SORN_ENGINE_PACK_INDEX_H_
