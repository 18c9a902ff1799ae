#include "engine/pack_index.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/scoring.h"
#include "platform/platform.h"

namespace sorn {
namespace {

// Groups with more definitions than this are keyed by two head bytes.
constexpr size_t kPairKeyedGroup = 512;

uint32_t PairHash(uint32_t pair, uint32_t bits) {
  return ((pair * 40503u) & 0xFFFFu) >> (16 - bits);
}

}  // namespace
PackIndex::PackIndex(std::shared_ptr<const DefinitionSet> defs, size_t max_automaton_cells,
                     size_t budget_per_byte)
    : defs_(std::move(defs)),
      max_automaton_cells_(max_automaton_cells),
      budget_per_byte_(budget_per_byte) {
  for (int b = 0; b < 256; ++b) upper_[b] = static_cast<uint8_t>(b);
  platform::UpperCaseInPlace(upper_, sizeof upper_);
}

// The tables are made at the first analysis, not at loading: a host that
// loads a pack pays for reading and parsing it only.
void PackIndex::Build() const {
  std::call_once(built_, [this] { BuildTables(); });
}

void PackIndex::BuildTables() const {
  const int32_t count = defs_->read_count();
  struct ToFile {
    int32_t offset;
    uint8_t first;
    int32_t pair;  // first two bytes, or -1 for a one-byte record
    Filed entry;
  };
  std::vector<ToFile> filed;
  filed.reserve(static_cast<size_t>(count));
  std::unordered_map<ByteView, int32_t> needle_ids;  // views into the pack bytes
  record_start_.reserve(static_cast<size_t>(count) + 1);
  record_start_.push_back(0);

  for (int32_t d = 1; d <= count; ++d) {
    const Definition& def = defs_->at(d);
    const ByteView block = def.patterns;
    // The first record decides where the definition is filed.
    if (block.size() >= 2) {
      const int16_t offset = ReadLE16(block, 0);
      const int16_t length = ReadLE16(block, 2);
      const ByteView pattern = SubRange(block, 4, length < 0 ? 0 : static_cast<uint64_t>(length));
      const bool never =
          offset < 0 || length < 0 || (!pattern.empty() && offset + length > kHeadBytes);
      if (never) {
        // fails whatever the head holds
      } else if (length > 0 && pattern.size() == static_cast<size_t>(length)) {
        const int32_t pair = pattern.size() >= 2 ? static_cast<uint8_t>(pattern[0]) |
                                                       static_cast<uint8_t>(pattern[1]) << 8
                                                 : -1;
        Filed entry{d, 0, 0, static_cast<uint32_t>(std::min<size_t>(pattern.size(), 4))};
        std::memcpy(&entry.prefix, pattern.data(), entry.prefix_len);
        const uint8_t ones[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        std::memcpy(&entry.mask, ones, entry.prefix_len);
        filed.push_back({offset, static_cast<uint8_t>(pattern[0]), pair, entry});
      } else {
        always_.push_back(d);  // size 0, or cut by the block's end
      }
    }
    // String records, read as the string test reads them.
    const ByteView strings = def.strings;
    size_t cursor = 0;
    while (cursor + 2 <= strings.size()) {
      const int32_t length = ReadLE32(strings, cursor);
      if (length < 0) {
        records_.push_back({kRejected, 0});
        break;
      }
      const ByteView needle = SubRange(strings, cursor + 4, static_cast<uint64_t>(length));
      cursor += 4 + static_cast<size_t>(length);
      if (needle.empty()) {
        records_.push_back({kEmptyString, 0});
        continue;
      }
      auto [it, added] = needle_ids.try_emplace(needle, static_cast<int32_t>(needles_.size()));
      if (added) needles_.emplace_back(needle);
      records_.push_back({it->second, static_cast<int32_t>(needle.size())});
    }
    record_start_.push_back(static_cast<uint32_t>(records_.size()));
  }

  // Group by offset; a group keyed by two bytes holds its one-byte records
  // under the first byte and the rest under the pair.
  std::sort(filed.begin(), filed.end(), [](const ToFile& x, const ToFile& y) {
    if (x.offset != y.offset) return x.offset < y.offset;
    return x.entry.def < y.entry.def;
  });
  filed_.reserve(filed.size());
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
    Group group{filed[i].offset, static_cast<uint32_t>(starts_.size()), kNone, bits};
    const size_t pair_slots = (size_t{1} << bits) + 1;
    // Counting sort by key into filed_: first-byte buckets, then pair buckets.
    std::vector<uint32_t> byte_count(257, 0), pair_count;
    if (pairs) pair_count.assign(pair_slots, 0);
    for (size_t k = i; k < end; ++k) {
      const int pk = key_of(filed[k]);
      if (pk >= 0)
        ++pair_count[static_cast<size_t>(pk) + 1];
      else
        ++byte_count[filed[k].first + 1u];
    }
    const uint32_t base = static_cast<uint32_t>(filed_.size());
    for (size_t b = 1; b < 257; ++b) byte_count[b] += byte_count[b - 1];
    for (uint32_t& c : byte_count) c += base;
    starts_.insert(starts_.end(), byte_count.begin(), byte_count.end());
    if (pairs) {
      for (size_t b = 1; b < pair_slots; ++b) pair_count[b] += pair_count[b - 1];
      for (uint32_t& c : pair_count) c += byte_count[256];
      group.by_pair = static_cast<uint32_t>(starts_.size());
      starts_.insert(starts_.end(), pair_count.begin(), pair_count.end());
    }
    filed_.resize(base + (end - i));
    std::vector<uint32_t> fill_byte(byte_count.begin(), byte_count.end() - 1), fill_pair;
    if (pairs) fill_pair.assign(pair_count.begin(), pair_count.end() - 1);
    for (size_t k = i; k < end; ++k) {  // in pack order, so every bucket is
      const int pk = key_of(filed[k]);
      if (pk >= 0)
        filed_[fill_pair[static_cast<size_t>(pk)]++] = filed[k].entry;
      else
        filed_[fill_byte[filed[k].first]++] = filed[k].entry;
    }
    // A pair-keyed group whose records all have two bytes or more needs no
    // look-up by the first byte.
    if (pairs && byte_count[256] == base) group.by_byte = kNone;
    groups_.push_back(group);
    i = end;
  }
}

void PackIndex::Candidates(ByteView head, std::vector<int32_t>* out) const {
  Build();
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

const NeedleSearch& PackIndex::search() const {
  Build();
  std::call_once(search_once_, [this] {
    search_ =
        std::make_unique<NeedleSearch>(needles_, upper_, max_automaton_cells_, budget_per_byte_);
  });
  return *search_;
}

}  // namespace sorn
