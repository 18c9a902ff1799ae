#include "engine/pack_index.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scoring.h"
#include "platform/platform.h"

namespace sorn {
PackIndex::PackIndex(std::shared_ptr<const DefinitionSet> defs, size_t max_automaton_cells,
                     size_t budget_per_byte)
    : defs_(std::move(defs)),
      max_automaton_cells_(max_automaton_cells),
      budget_per_byte_(budget_per_byte) {
  for (int b = 0; b < 256; ++b) upper_[b] = static_cast<uint8_t>(b);
  platform::UpperCaseInPlace(upper_, sizeof upper_);

  const int32_t count = defs_->read_count();
  struct Filed {
    int32_t offset;
    uint8_t first;
    int32_t def;
  };
  std::vector<Filed> filed;
  filed.reserve(static_cast<size_t>(count));
  std::unordered_map<std::string, int32_t> needle_ids;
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
      const bool never = offset < 0 || length < 0 ||
                         (!pattern.empty() && offset + length > kHeadBytes);
      if (never) {
        // fails whatever the head holds
      } else if (length > 0 && pattern.size() == static_cast<size_t>(length)) {
        filed.push_back({offset, static_cast<uint8_t>(pattern[0]), d});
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
      auto [it, added] = needle_ids.try_emplace(std::string(needle), static_cast<int32_t>(needles_.size()));
      if (added) needles_.push_back(it->first);
      records_.push_back({it->second, static_cast<int32_t>(needle.size())});
    }
    record_start_.push_back(static_cast<uint32_t>(records_.size()));
  }

  std::sort(filed.begin(), filed.end(), [](const Filed& a, const Filed& b) {
    if (a.offset != b.offset) return a.offset < b.offset;
    if (a.first != b.first) return a.first < b.first;
    return a.def < b.def;
  });
  filed_.reserve(filed.size());
  for (size_t i = 0; i < filed.size();) {
    const int32_t offset = filed[i].offset;
    offsets_.push_back(offset);
    const size_t base = bucket_start_.size();
    bucket_start_.resize(base + 257);
    for (int b = 0; b < 256; ++b) {
      bucket_start_[base + b] = static_cast<uint32_t>(filed_.size());
      while (i < filed.size() && filed[i].offset == offset && filed[i].first == b) {
        filed_.push_back(filed[i].def);
        ++i;
      }
    }
    bucket_start_[base + 256] = static_cast<uint32_t>(filed_.size());
  }
}

void PackIndex::Candidates(ByteView head, std::vector<int32_t>* out) const {
  out->clear();
  const auto* h = reinterpret_cast<const uint8_t*>(head.data());
  for (size_t g = 0; g < offsets_.size(); ++g) {
    const auto offset = static_cast<size_t>(offsets_[g]);
    if (offset >= head.size()) break;  // ascending: no later group can hold
    const uint32_t* starts = &bucket_start_[g * 257];
    const uint8_t b = h[offset];
    out->insert(out->end(), filed_.begin() + starts[b], filed_.begin() + starts[b + 1]);
  }
  const size_t filed_end = out->size();
  out->insert(out->end(), always_.begin(), always_.end());
  // Each list is in pack order; one sort merges them.
  if (offsets_.size() > 1 || (!always_.empty() && filed_end > 0)) {
    std::sort(out->begin(), out->end());
  }
}

const NeedleSearch& PackIndex::search() const {
  std::call_once(search_once_, [this] {
    search_ = std::make_unique<NeedleSearch>(needles_, upper_, max_automaton_cells_, budget_per_byte_);
  });
  return *search_;
}

}  // namespace sorn
