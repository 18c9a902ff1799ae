#include "pack/pack_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "pack/pack_writer.h"
#include "pack/records.h"
#include "platform/platform.h"

namespace sorn {
namespace {

// The index of the known info field whose tag reads as `id` (IdWord), or -1.
int TagIndexOf(uint32_t id) {
  static constexpr auto kTags = [] {
    std::array<uint32_t, pack::kTagCount> tags{};
    for (int t = 0; t < pack::kTagCount; ++t) {
      const char(&four)[5] = pack::kTagIds[t];
      tags[static_cast<size_t>(t)] = IdWord(four);
    }
    return tags;
  }();
  for (int t = 0; t < pack::kTagCount; ++t) {
    if (kTags[static_cast<size_t>(t)] == id) return t;
  }
  return -1;
}

// The damage line of definition `def`.
std::string DamageText(int64_t def, RecordStatus status, const char* what) {
  return "definition " + std::to_string(def) + ": " + what +
         (status == RecordStatus::kNegative ? " reads a negative length or offset"
                                            : " runs past the end of its container");
}

// The first record of a definition's blocks that is not whole, by
// `damaged(status, what)`: its pattern records, then its string records.
template <class Damaged>
void CheckRecords(const Definition& def, Damaged damaged) {
  PatternCursor patterns(def.patterns);
  for (PatternRecord r; patterns.Next(&r);) damaged(r.status, "a pattern record");
  StringCursor strings(def.strings);
  for (StringRecord r; strings.Next(&r);) damaged(r.status, "a string record");
}

}  // namespace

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
  for (; it != extra_info_.end() && it->definition == wanted; ++it) {
    if (it->tag == tag) return &it->value;
  }
  return nullptr;
}

// The one walk of a pack's bytes, filling the set that holds them; and the
// joining of sets.
struct PackWalk {
  static void Fill(DefinitionSet* set);
  static Status Join(const std::vector<std::shared_ptr<const DefinitionSet>>& parts,
                     std::shared_ptr<const DefinitionSet>* joined);
};

std::shared_ptr<const DefinitionSet> ParseDefsPack(std::string pack_bytes) {
  auto set = std::make_shared<DefinitionSet>(std::move(pack_bytes));
  PackWalk::Fill(set.get());
  return set;
}

std::shared_ptr<const DefinitionSet> ParseLastingDefsPack(ByteView pack) {
  auto set = std::make_shared<DefinitionSet>(pack, DefinitionSet::Lasting());
  PackWalk::Fill(set.get());
  return set;
}

void PackWalk::Fill(DefinitionSet* set) {
  const ByteView pack = set->bytes_;

  const PackHeader header = ReadPackHeader(pack);
  set->recognised_ = header.recognised;
  set->declared_count_ = header.count;
  const ByteView area = header.area;

  // The first damage met; the walk goes on as tolerantly as without it.
  // (Most records are whole: that test is all they cost.)
  auto note = [&set](int64_t def, RecordStatus status, const char* what) {
    if (set->damage_.empty()) set->damage_ = DamageText(def, status, what);
  };
  auto damaged = [&note](int64_t def, RecordStatus status, const char* what) {
    if (status != RecordStatus::kWhole) note(def, status, what);
  };
  if (header.recognised) {
    if (pack.size() < pack::kAreaOffset) {
      set->damage_ = "the header is cut short (" + std::to_string(pack.size()) + " of " +
                     std::to_string(pack::kAreaOffset) + " bytes)";
    } else if (header.count < 0 || header.area_length < 0) {
      set->damage_ = "the header declares a negative count or area length";
    } else if (area.size() < static_cast<uint64_t>(header.area_length)) {
      set->damage_ = "the definitions area is cut short (" + std::to_string(area.size()) +
                     " of the " + std::to_string(header.area_length) +
                     " bytes the header declares)";
    }
  }

  // Only the "DEF " chunks that are really there become definitions; every
  // later index up to the declared count stays empty.
  const size_t likely = std::min<size_t>(
      set->declared_count_ > 0 ? static_cast<size_t>(set->declared_count_) : 0, area.size() / 32);
  set->defs_.reserve(likely);
  set->has_type_ext_.reserve(likely);
  set->extra_info_.reserve(likely);
  ChunkCursor defs(area);
  Chunk def_chunk;
  for (int64_t i = 1; i <= set->declared_count_; ++i) {
    if (!defs.Next(&def_chunk) || !def_chunk.Is(pack::kDefId) ||
        def_chunk.status == RecordStatus::kNegative) {
      break;
    }
    damaged(i, def_chunk.status, "its \"DEF \" chunk");
    Definition def;
    uint8_t seen = 0;
    uint16_t extra_seen = 0;  // the tags of extra_info_ entries it has, as bits
    const size_t extra_begin = set->extra_info_.size();
    // A known info field's value; later values win (over an entry of this
    // definition's).
    auto take = [&](uint32_t tag_word, ByteView value) {
      const int t = TagIndexOf(tag_word);
      if (t < 0) return;
      const auto tag = static_cast<pack::Tag>(t);
      if (tag == pack::Tag::kType) {
        def.type = value;
        seen |= 1;
      } else if (tag == pack::Tag::kExt) {
        def.ext = value;
        seen |= 2;
      } else {
        const auto bit = static_cast<uint16_t>(1u << t);
        if (extra_seen & bit) {
          for (size_t e = extra_begin; e < set->extra_info_.size(); ++e) {
            if (set->extra_info_[e].tag == tag) set->extra_info_[e].value = value;
          }
        } else {
          extra_seen |= bit;
          set->extra_info_.push_back({static_cast<uint32_t>(i), tag, value});
        }
      }
    };
    auto take_block = [&def](uint32_t id, ByteView payload) {
      if (id == IdWord(pack::kPattId)) {
        def.patterns = BlockOf(payload);
      } else if (id == IdWord(pack::kStrnId)) {
        def.strings = BlockOf(payload);
      }
    };
    // Most definitions are whole: one test a record. The first record that
    // is not sends the definition through the cursors' walk, from the start,
    // which says how it stood.
    const bool whole = ForWholeChunks(def_chunk.payload, [&](uint32_t id, ByteView payload) {
      if (id == IdWord(pack::kDataId)) {
        return ForWholeChunks(payload, [&](uint32_t block, ByteView block_payload) {
          take_block(block, block_payload);
          return true;
        });
      }
      if (id == IdWord(pack::kInfoId)) {
        return ForWholeFields(payload, [&](uint32_t tag, ByteView value) {
          take(tag, value);
          return true;
        });
      }
      return true;
    });
    if (!whole) {
      def = Definition();
      seen = 0;
      extra_seen = 0;
      set->extra_info_.resize(extra_begin);
      ChunkCursor parts(def_chunk.payload);
      Chunk part;
      while (parts.Next(&part)) {
        damaged(i, part.status, "a chunk");
        if (part.status == RecordStatus::kNegative) break;
        if (part.Is(pack::kDataId)) {
          ChunkCursor blocks(part.payload);
          Chunk block;
          while (blocks.Next(&block)) {
            damaged(i, block.status, "a chunk");
            if (block.status == RecordStatus::kNegative) break;
            if (block.id.size() == 4) take_block(IdWordOf(block.id), block.payload);
          }
        } else if (part.Is(pack::kInfoId)) {
          FieldCursor fields(part.payload);
          Field field;
          while (fields.Next(&field)) {
            damaged(i, field.status, "an info field");
            if (field.tag.size() == 4) take(IdWordOf(field.tag), field.value);
          }
        }
      }
    }
    if (set->damage_.empty() &&
        !(PatternBlockWhole(def.patterns) && StringBlockWhole(def.strings))) {
      CheckRecords(def, [&](RecordStatus status, const char* what) { damaged(i, status, what); });
    }
    set->defs_.push_back(def);
    set->has_type_ext_.push_back(seen);
  }
  if (set->damage_.empty() && set->read_count() < set->declared_count_) {
    set->damage_ = "holds " + std::to_string(set->read_count()) + " of the " +
                   std::to_string(set->declared_count_) + " definitions it declares";
  }
}

Status JoinDefinitionSets(const std::vector<std::shared_ptr<const DefinitionSet>>& parts,
                          std::shared_ptr<const DefinitionSet>* joined) {
  return PackWalk::Join(parts, joined);
}

Status PackWalk::Join(const std::vector<std::shared_ptr<const DefinitionSet>>& parts,
                      std::shared_ptr<const DefinitionSet>* joined) {
  auto set = std::make_shared<DefinitionSet>(ByteView(), DefinitionSet::Lasting());
  size_t count = 0;
  for (const auto& part : parts) count += static_cast<size_t>(part->read_count());
  // What a written pack of these definitions would hold: as many as it
  // declares, and an area whose length fits its 32-bit field.
  uint64_t area = 0;
  for (const auto& part : parts) {
    auto extra = part->extra_info_.begin();
    for (int32_t d = 1; d <= part->read_count(); ++d) {
      const Definition& def = part->at(d);
      const uint8_t seen = part->has_type_ext_[static_cast<size_t>(d) - 1];
      uint64_t info =
          ((seen & 1) ? InfoFieldBytes(def.type) : 0) + ((seen & 2) ? InfoFieldBytes(def.ext) : 0);
      for (; extra != part->extra_info_.end() && extra->definition == static_cast<uint32_t>(d);
           ++extra) {
        info += InfoFieldBytes(extra->value);
      }
      area += WrittenDefinitionBytes(def.patterns, def.strings, info);
    }
  }
  if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max()) ||
      area + pack::kAreaOffset - 8 > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    return Status::TooLarge(kPackTooLargeReason);
  }
  set->recognised_ = true;
  set->declared_count_ = static_cast<int32_t>(count);
  set->written_size_ = pack::kAreaOffset + area;
  set->joined_ = true;
  for (const auto& part : parts) {
    if (part->joined_) {
      set->held_.insert(set->held_.end(), part->held_.begin(), part->held_.end());
    } else if (part->owned_) {
      set->held_.push_back(part->owned_);
    }
  }
  set->defs_.reserve(count);
  set->has_type_ext_.reserve(count);
  uint32_t before = 0;  // definitions of the parts before this one
  for (const auto& part : parts) {
    set->defs_.insert(set->defs_.end(), part->defs_.begin(), part->defs_.end());
    set->has_type_ext_.insert(set->has_type_ext_.end(), part->has_type_ext_.begin(),
                              part->has_type_ext_.end());
    for (InfoEntry e : part->extra_info_) {
      e.definition += before;
      set->extra_info_.push_back(e);
    }
    before += static_cast<uint32_t>(part->read_count());
  }
  // Written whole, only a record of a block can be damaged; and a part
  // found whole had every record checked by its own walk.
  size_t first = 0;  // of the part's definitions in the joined set
  for (const auto& part : parts) {
    const size_t end = first + static_cast<size_t>(part->read_count());
    for (size_t i = first; i < end && !part->damage_.empty() && set->damage_.empty(); ++i) {
      CheckRecords(set->defs_[i], [&](RecordStatus status, const char* what) {
        if (status != RecordStatus::kWhole && set->damage_.empty()) {
          set->damage_ = DamageText(static_cast<int64_t>(i) + 1, status, what);
        }
      });
    }
    first = end;
  }
  *joined = std::move(set);
  return Status();
}

std::shared_ptr<const DefinitionSet> LoadDefsPackFile(std::string_view path, Status* status,
                                                      uint64_t max_area_bytes,
                                                      platform::NameText text) {
  Status s;
  std::string bytes;
  platform::ScopedFile file;
  int error = 0;
  if (!file.Open(path, &error, text)) {
    s = Status::CannotOpen(platform::ErrorText(error));
  } else {
    // The header first, then only as much as its area length reaches: the
    // parse never looks further, so neither does the read.
    const uint64_t size = platform::Size(file.handle());
    bytes.assign(static_cast<size_t>(std::min<uint64_t>(size, pack::kAreaOffset)), '\0');
    platform::Read(file.handle(), reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    const PackHeader header = ReadPackHeader(bytes);
    const uint64_t area =
        header.recognised && header.area_length > 0 ? static_cast<uint64_t>(header.area_length) : 0;
    const uint64_t end = PackBytesNeeded(bytes, size);
    if (area > max_area_bytes) {
      bytes.clear();
      s = Status::TooLarge("the header declares a definitions area of " + std::to_string(area) +
                           " bytes, more than the " + std::to_string(max_area_bytes) + " taken");
    } else if (end > bytes.size()) {
      const size_t head = bytes.size();
      try {
        if (end > std::numeric_limits<size_t>::max() / 2) throw std::bad_alloc();
        bytes.resize(static_cast<size_t>(end));
        platform::Read(file.handle(), reinterpret_cast<uint8_t*>(bytes.data()) + head,
                       bytes.size() - head);
      } catch (const std::bad_alloc&) {
        bytes.clear();  // a pack too large to hold reads as no pack
        s = Status::TooLarge("the pack does not fit in memory");
      }
    }
  }
  auto set = ParseDefsPack(std::move(bytes));
  if (s.ok() && !set->recognised()) {
    s = Status::NotAPack(kNotAPackReason);
  }
  if (status) *status = std::move(s);
  return set;
}

std::shared_ptr<const DefinitionSet> LoadDefsPackFromFolder(std::string_view folder,
                                                            Status* status) {
  return LoadDefsPackFile(platform::JoinPath(folder, kPackFileName), status);
}

}  // namespace sorn
