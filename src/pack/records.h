// The one walk over the pack's containers. A pack nests four kinds of
// record: chunks (identifier, 32-bit length, payload), info fields (tag,
// 16-bit length, value), pattern records (16-bit offset, 16-bit length,
// bytes) and string records (32-bit length, bytes). Every reader of a pack
// (the loader, the scorer, the index, the tools' checker and dump) steps
// through records with these cursors; nothing else decodes a record header.
//
// The cursors are tolerant, as the library's reader is: a header whose
// bytes run past the end of the container reads its missing bytes as zero,
// and a payload that runs past the end is the bytes that exist. Each record
// says how it stood, so that a checker can report what a scorer passes over.
#ifndef SORN_PACK_RECORDS_H_
#define SORN_PACK_RECORDS_H_

#include <cstddef>
#include <cstdint>

#include "pack/bytes.h"
#include "pack/pack_format.h"

namespace sorn {

enum class RecordStatus : uint8_t {
  kWhole,        // header and declared length lie inside the container
  kShortHeader,  // fewer bytes than a header left: the missing ones read as zero
  kCut,          // the declared length runs past the end: the bytes are what exists
  kNegative,     // a length (or a pattern's offset) reads negative
};

// A chunk: the walk goes on while at least two bytes of the container remain,
// and ends after a chunk whose length reads negative (that chunk has an empty
// payload and is not to be acted on).
struct Chunk {
  size_t position = 0;  // of the header in the container
  ByteView id;          // up to four bytes: compare with Is()
  int32_t length = 0;   // as declared
  ByteView payload;
  RecordStatus status = RecordStatus::kWhole;

  bool Is(const char (&four)[5]) const { return IsFour(id, four); }
};

class ChunkCursor {
 public:
  explicit ChunkCursor(ByteView container) : container_(container) {}
  // The next chunk; false at the end of the walk.
  bool Next(Chunk* chunk);
  // Where the walk stands: the position of the next chunk, which may lie
  // past the end of the container once a length ran past it.
  uint64_t position() const { return position_; }
  // True when the walk ended at a chunk of negative length.
  bool stopped() const { return stopped_; }

 private:
  ByteView container_;
  uint64_t position_ = 0;
  bool stopped_ = false;
};

// An info field. A length that reads negative takes an empty value, and the
// walk goes on six bytes further.
struct Field {
  size_t position = 0;
  ByteView tag;        // up to four bytes
  int16_t length = 0;  // as declared
  ByteView value;      // what was taken: the walk advances by 6 + its size
  RecordStatus status = RecordStatus::kWhole;

  bool Is(const char (&four)[5]) const { return IsFour(tag, four); }
};

class FieldCursor {
 public:
  explicit FieldCursor(ByteView payload) : payload_(payload) {}
  bool Next(Field* field);
  uint64_t position() const { return position_; }

 private:
  ByteView payload_;
  uint64_t position_ = 0;
};

// A pattern record. The walk ends after a record whose offset or length
// reads negative: the pattern test rejects the definition there.
struct PatternRecord {
  size_t position = 0;
  int16_t offset = 0;
  int16_t length = 0;  // as declared; `bytes` may be shorter in a cut block
  ByteView bytes;
  RecordStatus status = RecordStatus::kWhole;
};

class PatternCursor {
 public:
  explicit PatternCursor(ByteView block) : block_(block) {}
  bool Next(PatternRecord* record);
  uint64_t position() const { return position_; }

 private:
  ByteView block_;
  uint64_t position_ = 0;
  bool stopped_ = false;
};

// A string record; the walk ends after one whose length reads negative.
struct StringRecord {
  size_t position = 0;
  int32_t length = 0;
  ByteView bytes;
  RecordStatus status = RecordStatus::kWhole;
};

class StringCursor {
 public:
  explicit StringCursor(ByteView block) : block_(block) {}
  bool Next(StringRecord* record);
  uint64_t position() const { return position_; }

 private:
  ByteView block_;
  uint64_t position_ = 0;
  bool stopped_ = false;
};

// The pack's header: whether it is recognised ("RIFF" at 0, "SORN" at 8,
// at least 12 bytes), the declared count and area length (missing bytes
// read as zero), and the definitions area, cut at the end of the pack
// (empty for a length that is not positive).
struct PackHeader {
  bool recognised = false;
  int32_t count = 0;
  int32_t area_length = 0;
  ByteView area;
};
PackHeader ReadPackHeader(ByteView pack);

// How many bytes of a pack file of `file_size` bytes a reader needs, given
// its first (up to 32) bytes: the header and the definitions area it
// declares, cut at the end of the file; only those first bytes when they
// are no pack. Nothing after the area is ever looked at.
uint64_t PackBytesNeeded(ByteView first_bytes, uint64_t file_size);

// The bytes of a "PATT" or "STRN" payload that form its block: all but the
// first two, or none when the payload has fewer than three.
inline ByteView BlockOf(ByteView payload) {
  return payload.size() <= pack::kBlockPrefixBytes
             ? ByteView()
             : ByteView(payload.data() + pack::kBlockPrefixBytes,
                        payload.size() - pack::kBlockPrefixBytes);
}

// Whether every record of a pattern (string) block is whole, as its cursor
// would find them: one test a record, for a checker's walk over blocks that
// are almost always whole; the cursor then says which record is not.
inline bool PatternBlockWhole(ByteView block);
inline bool StringBlockWhole(ByteView block);

// The four bytes of a chunk identifier or field tag as one little-endian
// word, for comparing with IdWord's of the ids above.
constexpr uint32_t IdWord(const char (&four)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(four[0])) |
         static_cast<uint32_t>(static_cast<uint8_t>(four[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(four[2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(four[3])) << 24;
}

// The same of four bytes in a view (a record's id or tag).
inline uint32_t IdWordOf(ByteView four);

// The walks of ChunkCursor and FieldCursor for containers whose records are
// all whole: `visit(id word, payload)` (`visit(tag word, value)`) for each,
// in order, while it returns true. False as soon as a record is not whole
// (or `visit` says false), where the cursor's walk would say how it stood;
// a reader then walks that container again with the cursor. One test a
// record, for the walk of a pack whose records are almost always whole.
template <class Visit>
inline bool ForWholeChunks(ByteView container, Visit visit);
template <class Visit>
inline bool ForWholeFields(ByteView payload, Visit visit);

// --- the steps, inline: every walk of a pack runs through them --------------

namespace records_detail {

// A walk goes on while at least two bytes of its container remain.
inline bool Continues(uint64_t position, size_t size) { return position + 2 <= size; }

inline RecordStatus StatusOf(uint64_t position, size_t header, uint64_t declared, size_t taken,
                             size_t size) {
  if (position + header > size) return RecordStatus::kShortHeader;
  return taken < declared ? RecordStatus::kCut : RecordStatus::kWhole;
}

}  // namespace records_detail

inline bool ChunkCursor::Next(Chunk* chunk) {
  if (stopped_ || !records_detail::Continues(position_, container_.size())) return false;
  const auto pos = static_cast<size_t>(position_);
  chunk->position = pos;
  chunk->id = SubRange(container_, pos, 4);
  chunk->length = ReadLE32(container_, pos + 4);
  if (chunk->length < 0) {
    chunk->payload = ByteView();
    chunk->status = RecordStatus::kNegative;
    stopped_ = true;
    return true;
  }
  const auto declared = static_cast<uint64_t>(chunk->length);
  chunk->payload = SubRange(container_, pos + pack::kChunkHeaderBytes, declared);
  chunk->status = records_detail::StatusOf(position_, pack::kChunkHeaderBytes, declared,
                                           chunk->payload.size(), container_.size());
  position_ += pack::kChunkHeaderBytes + declared;
  return true;
}

inline bool FieldCursor::Next(Field* field) {
  if (!records_detail::Continues(position_, payload_.size())) return false;
  const auto pos = static_cast<size_t>(position_);
  field->position = pos;
  field->tag = SubRange(payload_, pos, 4);
  field->length = ReadLE16(payload_, pos + 4);
  if (field->length < 0) {
    field->value = ByteView();
    field->status = RecordStatus::kNegative;
  } else {
    const auto declared = static_cast<uint64_t>(field->length);
    field->value = SubRange(payload_, pos + pack::kFieldHeaderBytes, declared);
    field->status = records_detail::StatusOf(position_, pack::kFieldHeaderBytes, declared,
                                             field->value.size(), payload_.size());
  }
  position_ += pack::kFieldHeaderBytes + field->value.size();
  return true;
}

inline bool PatternCursor::Next(PatternRecord* record) {
  if (stopped_ || !records_detail::Continues(position_, block_.size())) return false;
  const auto pos = static_cast<size_t>(position_);
  record->position = pos;
  record->offset = ReadLE16(block_, pos);
  record->length = ReadLE16(block_, pos + 2);
  if (record->offset < 0 || record->length < 0) {
    record->bytes = ByteView();
    record->status = RecordStatus::kNegative;
    stopped_ = true;
    return true;
  }
  const auto declared = static_cast<uint64_t>(record->length);
  record->bytes = SubRange(block_, pos + pack::kPatternHeaderBytes, declared);
  record->status = records_detail::StatusOf(position_, pack::kPatternHeaderBytes, declared,
                                            record->bytes.size(), block_.size());
  position_ += pack::kPatternHeaderBytes + declared;
  return true;
}

inline bool StringCursor::Next(StringRecord* record) {
  if (stopped_ || !records_detail::Continues(position_, block_.size())) return false;
  const auto pos = static_cast<size_t>(position_);
  record->position = pos;
  record->length = ReadLE32(block_, pos);
  if (record->length < 0) {
    record->bytes = ByteView();
    record->status = RecordStatus::kNegative;
    stopped_ = true;
    return true;
  }
  const auto declared = static_cast<uint64_t>(record->length);
  record->bytes = SubRange(block_, pos + pack::kStringHeaderBytes, declared);
  record->status = records_detail::StatusOf(position_, pack::kStringHeaderBytes, declared,
                                            record->bytes.size(), block_.size());
  position_ += pack::kStringHeaderBytes + declared;
  return true;
}

inline bool PatternBlockWhole(ByteView block) {
  const auto* p = reinterpret_cast<const uint8_t*>(block.data());
  const size_t size = block.size();
  uint64_t pos = 0;
  while (records_detail::Continues(pos, size)) {
    if (size - pos < pack::kPatternHeaderBytes) return false;  // a short header
    const uint32_t offset = p[pos] | p[pos + 1] << 8;
    const uint32_t length = p[pos + 2] | p[pos + 3] << 8;
    if ((offset | length) & 0x8000u) return false;  // either reads negative
    pos += pack::kPatternHeaderBytes + length;
    if (pos > size) return false;  // cut
  }
  return true;
}

inline bool StringBlockWhole(ByteView block) {
  const size_t size = block.size();
  uint64_t pos = 0;
  while (records_detail::Continues(pos, size)) {
    if (size - pos < pack::kStringHeaderBytes) return false;
    const int32_t length = ReadLE32(block, static_cast<size_t>(pos));
    if (length < 0) return false;
    pos += pack::kStringHeaderBytes + static_cast<uint64_t>(length);
    if (pos > size) return false;
  }
  return true;
}

namespace records_detail {

inline uint32_t WordAt(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Records of an identifier (or tag) and then a signed little-endian length
// of `kLengthBytes`, `kHeader` bytes in all.
template <size_t kHeader, size_t kLengthBytes, class Visit>
inline bool ForWholeRecords(ByteView container, Visit visit) {
  const auto* p = reinterpret_cast<const uint8_t*>(container.data());
  const size_t size = container.size();
  uint64_t pos = 0;
  while (Continues(pos, size)) {
    if (size - pos < kHeader) return false;  // a short header
    const uint32_t length =
        kLengthBytes == 4 ? WordAt(p + pos + 4) : (p[pos + 4] | uint32_t{p[pos + 5]} << 8);
    if (length >> (kLengthBytes * 8 - 1)) return false;  // negative
    const uint64_t payload = pos + kHeader;
    if (size - payload < length) return false;  // cut
    if (!visit(WordAt(p + pos), ByteView(container.data() + payload, length))) return false;
    pos = payload + length;
  }
  return true;
}

}  // namespace records_detail

inline uint32_t IdWordOf(ByteView four) {
  return records_detail::WordAt(reinterpret_cast<const uint8_t*>(four.data()));
}

template <class Visit>
inline bool ForWholeChunks(ByteView container, Visit visit) {
  return records_detail::ForWholeRecords<pack::kChunkHeaderBytes, 4>(container, visit);
}

template <class Visit>
inline bool ForWholeFields(ByteView payload, Visit visit) {
  return records_detail::ForWholeRecords<pack::kFieldHeaderBytes, 2>(payload, visit);
}

}  // namespace sorn

#endif  // SORN_PACK_RECORDS_H_
