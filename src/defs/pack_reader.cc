/*
 * Turns the bytes of a definitions pack into a DefinitionSet and looks up info fields in it.
 * Loading by folder goes through loading by path, which hands the bytes to the parser; the parser
 * checks the header, steps through the definition chunks and walks the chunks nested in each. What
 * it stores are views into bytes the set itself holds. The type and ext values sit in the
 * definition with presence bits beside them, while the other tags share one list whose order by
 * definition the lookup relies on.
 */
#include "defs/pack_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "platform/platform.h"

namespace sorn {
namespace {

using pack::kChunkHeaderBytes;
using pack::kFieldHeaderBytes;

// Walks a run of chunks in `container`, calling visit(id_pos, payload) for
// each. A chunk whose length reads negative is not acted on and ends the walk.
template <typename Visit>
void WalkChunks(ByteView container, Visit visit) {
  uint64_t p = 0;
  while (p + 2 <= container.size()) {
    const size_t pos = static_cast<size_t>(p);
    const int32_t len = ReadLE32(container, pos + 4);
    if (len < 0) return;
    visit(pos, SubRange(container, pos + kChunkHeaderBytes, static_cast<uint64_t>(len)));
    // Steps by the declared length, so a chunk claiming more than the container holds is visited
    // once and then ends the walk. The 64-bit position keeps the sum from wrapping where size_t
    // has 32 bits.
    p += kChunkHeaderBytes + static_cast<uint64_t>(len);
  }
}

// The value follows the machine's byte order, which does no harm as it is compared only with
// values made the same way.
uint32_t Id32(const char* id) {
  uint32_t v;
  std::memcpy(&v, id, 4);
  return v;
}

// The index of the known info field tag at `pos`, or -1.
int TagIndexAt(ByteView s, size_t pos) {
  static const auto kTags = [] {
    std::array<uint32_t, pack::kTagCount> tags{};
    for (int t = 0; t < pack::kTagCount; ++t) tags[t] = Id32(pack::kTagIds[t]);
    return tags;
  }();
  // The first test keeps the subtraction from wrapping.
  if (pos > s.size() || s.size() - pos < 4) return -1;
  const uint32_t id = Id32(s.data() + pos);
  for (int t = 0; t < pack::kTagCount; ++t) {
    if (kTags[t] == id) return t;
  }
  return -1;
}

// Payload without its two leading bytes; empty when it has fewer than three.
ByteView BlockOf(ByteView payload) {
  return payload.size() < 3 ? ByteView() : payload.substr(pack::kBlockPrefixBytes);
}

}  // namespace

// Indexes count from 1. Null means the field was absent; a field present with no bytes gives a
// pointer to an empty view.
const ByteView* DefinitionSet::Info(int32_t index, pack::Tag tag) const {
  if (index < 1 || index > read_count()) return nullptr;
  const Definition& d = at(index);
  const uint8_t seen = has_type_ext_[static_cast<size_t>(index) - 1];
  if (tag == pack::Tag::kType) return (seen & 1) ? &d.type : nullptr;
  if (tag == pack::Tag::kExt) return (seen & 2) ? &d.ext : nullptr;
  // Entries stand in definition order, each definition's together.
  const auto wanted = static_cast<uint32_t>(index);
  auto it = std::lower_bound(extra_info_.begin(), extra_info_.end(), wanted,
                             [](const InfoEntry& e, uint32_t v) { return e.definition < v; });
  // With entries for definitions 1, 3, 3, 5 and index 3, the scan starts at the second entry and
  // looks at two at most.
  for (; it != extra_info_.end() && it->definition == wanted; ++it) {
    if (it->tag == tag) return &it->value;
  }
  return nullptr;
}

std::shared_ptr<const DefinitionSet> ParseDefsPack(std::string pack_bytes) {
  auto set = std::make_shared<DefinitionSet>(std::move(pack_bytes));
  const ByteView pack = set->bytes_;

  ByteView area;
  if (pack.size() >= pack::kMinimumRecognisedSize && IdAt(pack, 0, pack::kRiffId) &&
      IdAt(pack, pack::kFormTypeOffset, pack::kFormType)) {
    set->declared_count_ = ReadLE32(pack, pack::kCountOffset);
    const int32_t area_len = ReadLE32(pack, pack::kAreaLengthOffset);
    if (area_len > 0) area = SubRange(pack, pack::kAreaOffset, static_cast<uint64_t>(area_len));
  }

  // Only the "DEF " chunks that are really there become definitions; every
  // later index up to the declared count stays empty.
  const size_t likely = std::min<size_t>(
      set->declared_count_ > 0 ? static_cast<size_t>(set->declared_count_) : 0, area.size() / 32);
  // Only a guess at the room needed: a declared count of 1000000 over an area of 3200 bytes
  // reserves 100.
  set->defs_.reserve(likely);
  set->has_type_ext_.reserve(likely);
  set->extra_info_.reserve(likely);
  uint64_t q = 0;
  // The 64-bit counter can pass the largest declared count without overflowing.
  for (int64_t i = 1; i <= set->declared_count_; ++i) {
    const size_t pos = static_cast<size_t>(q);
    if (!IdAt(area, pos, pack::kDefId)) break;
    const int32_t len = ReadLE32(area, pos + 4);
    if (len < 0) break;
    const ByteView def_payload =
        SubRange(area, pos + kChunkHeaderBytes, static_cast<uint64_t>(len));

    Definition def;
    uint8_t seen = 0;
    // Entries from here on belong to this definition, which bounds the search for a repeated tag
    // below.
    const size_t extra_begin = set->extra_info_.size();
    WalkChunks(def_payload, [&](size_t id_pos, ByteView payload) {
      if (IdAt(def_payload, id_pos, pack::kDataId)) {
        WalkChunks(payload, [&](size_t inner_pos, ByteView block_payload) {
          if (IdAt(payload, inner_pos, pack::kPattId)) {
            def.patterns = BlockOf(block_payload);
          } else if (IdAt(payload, inner_pos, pack::kStrnId)) {
            def.strings = BlockOf(block_payload);
          }
        });
      } else if (IdAt(def_payload, id_pos, pack::kInfoId)) {
        uint64_t h = 0;
        while (h + 2 <= payload.size()) {
          const size_t hp = static_cast<size_t>(h);
          const int16_t n = ReadLE16(payload, hp + 4);
          // A length that reads negative takes an empty value.
          const ByteView value =
              n > 0 ? SubRange(payload, hp + kFieldHeaderBytes, static_cast<uint64_t>(n))
                    : ByteView();
          const int t = TagIndexAt(payload, hp);
          if (t >= 0) {
            const auto tag = static_cast<pack::Tag>(t);
            if (tag == pack::Tag::kType) {
              def.type = value;
              seen |= 1;
            } else if (tag == pack::Tag::kExt) {
              def.ext = value;
              seen |= 2;
            } else {
              bool replaced = false;
              for (size_t e = extra_begin; e < set->extra_info_.size(); ++e) {
                if (set->extra_info_[e].tag == tag) {
                  // The last of repeated fields wins, as for type and ext; a second entry would
                  // stay hidden behind the first in Info.
                  set->extra_info_[e].value = value;
                  replaced = true;
                }
              }
              if (!replaced) {
                set->extra_info_.push_back({static_cast<uint32_t>(i), tag, value});
              }
            }
          }
          // Steps by the bytes taken, not the declared length: after a negative length the next
          // field is read right behind this header.
          h += kFieldHeaderBytes + value.size();
        }
      }
    });
    // Added even when nothing in it was recognised, so that definition i stays at slot i - 1 in
    // both vectors.
    set->defs_.push_back(def);
    set->has_type_ext_.push_back(seen);
    q += kChunkHeaderBytes + static_cast<uint64_t>(len);
  }
  return set;
}

std::shared_ptr<const DefinitionSet> LoadDefsPackFile(std::string_view path) {
  std::string bytes;
  platform::ScopedFile file;
  if (file.Open(path)) {
    const uint64_t size = platform::Size(file.handle());
    try {
      // Joins the failed allocation's path, and keeps the cast below from cutting the size short.
      if (size > std::numeric_limits<size_t>::max() / 2) throw std::bad_alloc();
      bytes.assign(static_cast<size_t>(size), ' ');
    } catch (const std::bad_alloc&) {
      bytes.clear();  // a pack too large to hold reads as no pack
    }
    if (!bytes.empty()) {
      platform::Read(file.handle(), reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    }
  }
  return ParseDefsPack(std::move(bytes));
}

std::shared_ptr<const DefinitionSet> LoadDefsPackFromFolder(std::string_view folder) {
  return LoadDefsPackFile(platform::JoinPath(folder, kPackFileName));
}

}  // namespace sorn
