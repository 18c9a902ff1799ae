/*
 * Decodes a pack held in memory record by record, handing back views of its bytes. ReadPackHeader
 * gives the definitions area for a chunk walk; payloads found there feed further walks, with
 * BlockOf taking off the prefix before patterns or strings are read. Each cursor keeps one
 * position, which Next moves past the record it returns, so a caller loops until Next gives false.
 */
#include "defs/records.h"

#include "defs/pack_format.h"

namespace sorn {
namespace {

// A walk goes on while at least two bytes of its container remain.
bool Continues(uint64_t position, size_t size) { return position + 2 <= size; }

RecordStatus StatusOf(uint64_t position, size_t header, uint64_t declared, size_t taken,
                      size_t size) {
  // Tested first, so a short header wins over a cut payload: an 8-byte header at position 4 of a
  // 10-byte container gives 12 > 10, whatever length was read.
  if (position + header > size) return RecordStatus::kShortHeader;
  return taken < declared ? RecordStatus::kCut : RecordStatus::kWhole;
}

}  // namespace

bool ChunkCursor::Next(Chunk* chunk) {
  if (stopped_ || !Continues(position_, container_.size())) return false;
  // The position may lie far past the container after an overlong length; the check above bounds
  // it by the size, so narrowing loses nothing.
  const auto pos = static_cast<size_t>(position_);
  *chunk = Chunk();
  chunk->position = pos;
  chunk->id = SubRange(container_, pos, 4);
  chunk->length = ReadLE32(container_, pos + 4);
  if (chunk->length < 0) {
    chunk->status = RecordStatus::kNegative;
    // The position stays on this header and the result is still true, so the caller sees the bad
    // chunk once before the walk ends.
    stopped_ = true;
    return true;
  }
  const auto declared = static_cast<uint64_t>(chunk->length);
  chunk->payload = SubRange(container_, pos + pack::kChunkHeaderBytes, declared);
  chunk->status = StatusOf(position_, pack::kChunkHeaderBytes, declared, chunk->payload.size(),
                           container_.size());
  // Advances by the declared length, not by what was taken, so a cut chunk ends the walk. Odd
  // lengths get no padding: a 3-byte payload at 0 puts the next chunk at 11.
  position_ += pack::kChunkHeaderBytes + declared;
  return true;
}

bool FieldCursor::Next(Field* field) {
  if (!Continues(position_, payload_.size())) return false;
  const auto pos = static_cast<size_t>(position_);
  *field = Field();
  field->position = pos;
  field->tag = SubRange(payload_, pos, 4);
  field->length = ReadLE16(payload_, pos + 4);
  if (field->length < 0) {
    field->status = RecordStatus::kNegative;
  } else {
    const auto declared = static_cast<uint64_t>(field->length);
    field->value = SubRange(payload_, pos + pack::kFieldHeaderBytes, declared);
    field->status = StatusOf(position_, pack::kFieldHeaderBytes, declared, field->value.size(),
                             payload_.size());
  }
  // Advances by the bytes taken, so a negative length skips the header alone and needs no stop
  // flag. The header size is added each time, which guarantees that the walk ends.
  position_ += pack::kFieldHeaderBytes + field->value.size();
  return true;
}

bool PatternCursor::Next(PatternRecord* record) {
  if (stopped_ || !Continues(position_, block_.size())) return false;
  const auto pos = static_cast<size_t>(position_);
  *record = PatternRecord();
  record->position = pos;
  record->offset = ReadLE16(block_, pos);
  record->length = ReadLE16(block_, pos + 2);
  if (record->offset < 0 || record->length < 0) {
    record->status = RecordStatus::kNegative;
    stopped_ = true;
    return true;
  }
  const auto declared = static_cast<uint64_t>(record->length);
  record->bytes = SubRange(block_, pos + pack::kPatternHeaderBytes, declared);
  record->status =
      StatusOf(position_, pack::kPatternHeaderBytes, declared, record->bytes.size(), block_.size());
  position_ += pack::kPatternHeaderBytes + declared;
  return true;
}

bool StringCursor::Next(StringRecord* record) {
  if (stopped_ || !Continues(position_, block_.size())) return false;
  const auto pos = static_cast<size_t>(position_);
  *record = StringRecord();
  record->position = pos;
  // Two leftover bytes 05 00 read as length 5 with no bytes behind it, a short header; a single
  // leftover byte is passed over.
  record->length = ReadLE32(block_, pos);
  if (record->length < 0) {
    record->status = RecordStatus::kNegative;
    stopped_ = true;
    return true;
  }
  const auto declared = static_cast<uint64_t>(record->length);
  record->bytes = SubRange(block_, pos + pack::kStringHeaderBytes, declared);
  record->status =
      StatusOf(position_, pack::kStringHeaderBytes, declared, record->bytes.size(), block_.size());
  position_ += pack::kStringHeaderBytes + declared;
  return true;
}

PackHeader ReadPackHeader(ByteView pack) {
  PackHeader h;
  if (pack.size() < pack::kMinimumRecognisedSize || !IdAt(pack, 0, pack::kRiffId) ||
      !IdAt(pack, pack::kFormTypeOffset, pack::kFormType)) {
    return h;
  }
  h.recognised = true;
  h.count = ReadLE32(pack, pack::kCountOffset);
  h.area_length = ReadLE32(pack, pack::kAreaLengthOffset);
  // Negative lengths must be kept from the cast, which would turn -1 into a huge unsigned count.
  if (h.area_length > 0) {
    h.area = SubRange(pack, pack::kAreaOffset, static_cast<uint64_t>(h.area_length));
  }
  return h;
}

ByteView BlockOf(ByteView payload) {
  return payload.size() <= pack::kBlockPrefixBytes ? ByteView()
                                                   : payload.substr(pack::kBlockPrefixBytes);
}

}  // namespace sorn
