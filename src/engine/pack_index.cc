#include "engine/pack_index.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "pack/records.h"
#include "platform/platform.h"
#include "sorn/source.h"

namespace sorn {
namespace {

// Groups with more definitions than this are keyed by two head bytes.
constexpr size_t kPairKeyedGroup = 512;

// The library's upper-casing as a table, which the search folds in.
std::array<uint8_t, 256> UpperTable() {
  std::array<uint8_t, 256> upper{};
  for (int b = 0; b < 256; ++b) upper[static_cast<size_t>(b)] = static_cast<uint8_t>(b);
  platform::UpperCaseInPlace(upper.data(), upper.size());
  return upper;
}

uint32_t PairHash(uint32_t pair, uint32_t bits) {
  return ((pair * 40503u) & 0xFFFFu) >> (16 - bits);
}

}  // namespace

std::shared_ptr<const PackIndex> PackIndex::Make(const std::shared_ptr<const DefinitionSet>& defs) {
  return Make(defs, Limits());
}

std::shared_ptr<const PackIndex> PackIndex::Make(const std::shared_ptr<const DefinitionSet>& defs,
                                                 Limits limits) {
  return std::make_shared<const PackIndex>(defs, limits);
}

PackIndex::PackIndex(const std::shared_ptr<const DefinitionSet>& defs, Limits limits)
    : PackIndex(defs, BuildTables(*defs), limits) {}

PackIndex::PackIndex(std::shared_ptr<const DefinitionSet> defs, Tables t, Limits limits)
    : defs_(std::move(defs)),
      groups_(std::move(t.groups)),
      starts_(std::move(t.starts)),
      filed_(std::move(t.filed)),
      always_(std::move(t.always)),
      slot_start_(std::move(t.slot_start)),
      slots_(std::move(t.slots)),
      search_(std::move(t.needles), UpperTable(), limits) {}

PackIndex::Tables PackIndex::BuildTables(const DefinitionSet& defs) {
  Tables t;
  const int32_t count = defs.read_count();
  struct ToFile {
    int32_t offset;
    uint8_t first;
    int32_t pair;  // first two bytes, or -1 for a one-byte record
    Filed entry;
  };
  std::vector<ToFile> filed;
  filed.reserve(static_cast<size_t>(count));
  std::unordered_map<ByteView, int32_t> needle_ids;  // views into the pack bytes
  needle_ids.reserve(static_cast<size_t>(count));
  t.slot_start.reserve(static_cast<size_t>(count) + 1);
  t.slot_start.push_back(0);

  for (int32_t d = 1; d <= count; ++d) {
    const Definition& def = defs.at(d);
    // The first record decides where the definition is filed.
    PatternCursor patterns(def.patterns);
    PatternRecord first;
    if (patterns.Next(&first)) {
      const bool never =
          first.status == RecordStatus::kNegative ||
          (!first.bytes.empty() && first.offset + first.length > static_cast<int32_t>(kHeadBytes));
      if (never) {
        // fails whatever the head holds
      } else if (first.length > 0 && first.status == RecordStatus::kWhole) {
        const ByteView pattern = first.bytes;
        const int32_t pair = pattern.size() >= 2 ? static_cast<uint8_t>(pattern[0]) |
                                                       static_cast<uint8_t>(pattern[1]) << 8
                                                 : -1;
        Filed entry{d, 0, 0, static_cast<uint32_t>(std::min<size_t>(pattern.size(), 4))};
        std::memcpy(&entry.prefix, pattern.data(), entry.prefix_len);
        const uint8_t ones[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        std::memcpy(&entry.mask, ones, entry.prefix_len);
        filed.push_back({first.offset, static_cast<uint8_t>(pattern[0]), pair, entry});
      } else {
        t.always.push_back(d);  // size 0, or cut by the block's end
      }
    }
    // String records, read as the string test reads them.
    StringCursor strings(def.strings);
    StringRecord r;
    while (strings.Next(&r)) {
      if (r.status == RecordStatus::kNegative) {
        t.slots.push_back({kRejected, 0});
        break;
      }
      if (r.bytes.empty()) {
        t.slots.push_back({kEmptyString, 0});
        continue;
      }
      auto [it, added] = needle_ids.try_emplace(r.bytes, static_cast<int32_t>(t.needles.size()));
      if (added) t.needles.emplace_back(r.bytes);
      t.slots.push_back({it->second, static_cast<int32_t>(r.bytes.size())});
    }
    t.slot_start.push_back(static_cast<uint32_t>(t.slots.size()));
  }

  // Group by offset; a group keyed by two bytes holds its one-byte records
  // under the first byte and the rest under the pair.
  // (They were filed in pack order, and every offset is below the head's
  // size: a counting sort by offset keeps that order within each.)
  {
    std::vector<uint32_t> at(kHeadBytes + 1, 0);
    for (const ToFile& f : filed) ++at[static_cast<size_t>(f.offset) + 1];
    for (size_t o = 1; o < at.size(); ++o) at[o] += at[o - 1];
    std::vector<ToFile> sorted(filed.size());
    for (const ToFile& f : filed) sorted[at[static_cast<size_t>(f.offset)]++] = f;
    filed.swap(sorted);
  }
  t.filed.reserve(filed.size());
  for (size_t i = 0; i < filed.size();) {
    size_t end = i;
    while (end < filed.size() && filed[end].offset == filed[i].offset) ++end;
    const bool pairs = end - i > kPairKeyedGroup;
    uint32_t bits = 8;
    while (bits < 16 && (size_t{1} << bits) < 2 * (end - i)) ++bits;
    auto key_of = [&](const ToFile& f) -> int {
      return pairs && f.pair >= 0 ? static_cast<int>(PairHash(static_cast<uint32_t>(f.pair), bits))
                                  : -1;
    };
    Group group{filed[i].offset, static_cast<uint32_t>(t.starts.size()), kNone, bits};
    const size_t pair_slots = (size_t{1} << bits) + 1;
    // Counting sort by key into t.filed: first-byte buckets, then pair buckets.
    std::vector<uint32_t> byte_count(257, 0), pair_count;
    if (pairs) pair_count.assign(pair_slots, 0);
    for (size_t k = i; k < end; ++k) {
      const int pk = key_of(filed[k]);
      if (pk >= 0) {
        ++pair_count[static_cast<size_t>(pk) + 1];
      } else {
        ++byte_count[filed[k].first + 1u];
      }
    }
    const uint32_t base = static_cast<uint32_t>(t.filed.size());
    for (size_t b = 1; b < 257; ++b) byte_count[b] += byte_count[b - 1];
    for (uint32_t& c : byte_count) c += base;
    t.starts.insert(t.starts.end(), byte_count.begin(), byte_count.end());
    if (pairs) {
      for (size_t b = 1; b < pair_slots; ++b) pair_count[b] += pair_count[b - 1];
      for (uint32_t& c : pair_count) c += byte_count[256];
      group.by_pair = static_cast<uint32_t>(t.starts.size());
      t.starts.insert(t.starts.end(), pair_count.begin(), pair_count.end());
    }
    t.filed.resize(base + (end - i));
    std::vector<uint32_t> fill_byte(byte_count.begin(), byte_count.end() - 1), fill_pair;
    if (pairs) fill_pair.assign(pair_count.begin(), pair_count.end() - 1);
    for (size_t k = i; k < end; ++k) {  // in pack order, so every bucket is
      const int pk = key_of(filed[k]);
      if (pk >= 0) {
        t.filed[fill_pair[static_cast<size_t>(pk)]++] = filed[k].entry;
      } else {
        t.filed[fill_byte[filed[k].first]++] = filed[k].entry;
      }
    }
    // A pair-keyed group whose records all have two bytes or more needs no
    // look-up by the first byte.
    if (pairs && byte_count[256] == base) group.by_byte = kNone;
    t.groups.push_back(group);
    i = end;
  }
  return t;
}

void PackIndex::Candidates(ByteView head, std::vector<int32_t>* out) const {
  out->clear();
  const auto* h = reinterpret_cast<const uint8_t*>(head.data());
  int sources = 0;
  auto take = [&](size_t offset, uint32_t first, uint32_t end) {
    if (first == end) return;
    const size_t before = out->size();
    // Four head bytes at once where they exist; the unused bytes of a
    // shorter prefix are zero in both.
    const bool whole = offset + 4 <= head.size();
    uint32_t word = 0;
    if (whole) std::memcpy(&word, h + offset, 4);
    for (uint32_t k = first; k < end; ++k) {
      const Filed& f = filed_[k];
      uint32_t bytes = 0;
      if (whole) {
        bytes = word & f.mask;
      } else {
        if (offset + f.prefix_len > head.size()) continue;
        std::memcpy(&bytes, h + offset, f.prefix_len);
      }
      if (bytes == f.prefix) out->push_back(f.def);
    }
    if (out->size() > before) ++sources;
  };
  for (const Group& g : groups_) {
    const auto offset = static_cast<size_t>(g.offset);
    if (offset >= head.size()) break;  // ascending: no later group can hold
    if (g.by_byte != kNone) {
      const uint32_t* by_byte = &starts_[g.by_byte];
      take(offset, by_byte[h[offset]], by_byte[h[offset] + 1]);
    }
    if (g.by_pair != kNone && offset + 1 < head.size()) {
      const uint32_t* by_pair = &starts_[g.by_pair];
      const uint32_t key =
          PairHash(h[offset] | static_cast<uint32_t>(h[offset + 1]) << 8, g.pair_bits);
      take(offset, by_pair[key], by_pair[key + 1]);
    }
  }
  if (!always_.empty()) {
    out->insert(out->end(), always_.begin(), always_.end());
    ++sources;
  }
  // Every bucket is in pack order; a sort merges them when more than one
  // contributed.
  if (sources > 1) std::sort(out->begin(), out->end());
}

}  // namespace sorn
