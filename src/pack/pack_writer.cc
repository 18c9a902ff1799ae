/*
 * Serialises definitions into pack bytes and turns parsed definitions back into writable sources.
 * Blocks are first built record by record with the append functions or copied out by SourceOf;
 * WritePack then nests them from the inside out, since a chunk's length precedes its payload.
 * Lengths are checked before they are narrowed, and a value that does not fit throws
 * std::invalid_argument. WrittenDefinitionBytes repeats WritePack's layout as arithmetic, so the
 * two must change together.
 */
#include "pack/pack_writer.h"

#include <limits>
#include <stdexcept>

namespace sorn {
namespace {

// Keeps only the low 16 bits and checks nothing, so callers must bound `v` first; 300 is stored as
// 2C 01.
void PutLE16(std::string* out, int32_t v) {
  const auto u = static_cast<uint16_t>(v);
  out->push_back(static_cast<char>(u & 0xFF));
  out->push_back(static_cast<char>(u >> 8));
}

// Takes 64 bits so that a size can be tested before narrowing; on a throw none of the four bytes
// has been appended.
void PutLE32(std::string* out, int64_t v) {
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    throw std::invalid_argument(kPackTooLargeReason);
  }
  const auto u = static_cast<uint32_t>(static_cast<int32_t>(v));
  for (int shift = 0; shift < 32; shift += 8)
    out->push_back(static_cast<char>((u >> shift) & 0xFF));
}

void PutChunk(std::string* out, const char (&id)[5], ByteView payload) {
  out->append(id, 4);
  PutLE32(out, static_cast<int64_t>(payload.size()));
  out->append(payload);
}

// "PATT" and "STRN" payloads begin with two bytes that the reader skips.
std::string Prefixed(ByteView block) {
  std::string payload(pack::kBlockPrefixBytes, '\0');
  payload.append(block);
  return payload;
}

}  // namespace

// Both checks come before the first write, so a refused record leaves the block as it was. Offset
// 4 with three bytes gives 04 00 03 00 and then the bytes, seven in all.
void AppendPattern(std::string* block, int32_t offset, ByteView bytes) {
  if (offset < 0 || offset > pack::kMaxField) {
    throw std::invalid_argument("pattern offset outside 0..32767");
  }
  if (bytes.size() > static_cast<size_t>(pack::kMaxField)) {
    throw std::invalid_argument("pattern longer than 32767 bytes");
  }
  PutLE16(block, offset);
  PutLE16(block, static_cast<int32_t>(bytes.size()));
  block->append(bytes);
}

void AppendString(std::string* block, ByteView bytes) {
  PutLE32(block, static_cast<int64_t>(bytes.size()));
  block->append(bytes);
}

std::string FnumValue(int32_t number) {
  std::string v;
  PutLE32(&v, number);
  return v;
}

// `index` must be in range: Info answers nullptr outside it, but at() does not check. The values
// are copied, so the source may outlive the set.
DefinitionSource SourceOf(const DefinitionSet& set, int32_t index) {
  DefinitionSource src;
  for (int t = 0; t < pack::kTagCount; ++t) {
    if (const ByteView* v = set.Info(index, static_cast<pack::Tag>(t)))
      src.info[t] = std::string(*v);
  }
  const Definition& d = set.at(index);
  src.patterns = std::string(d.patterns);
  // An empty string block tests nothing, as no block does.
  if (!d.strings.empty()) src.strings = std::string(d.strings);
  return src;
}

// With 7 pattern bytes, no strings and one 3-byte info value (9 with its header), this is 24 + 17
// + 9 = 50.
uint64_t WrittenDefinitionBytes(ByteView patterns, ByteView strings, uint64_t info_bytes) {
  uint64_t data = pack::kChunkHeaderBytes + pack::kBlockPrefixBytes + patterns.size();
  // (An empty string block is not written, as SourceOf leaves it out.)
  if (!strings.empty()) data += pack::kChunkHeaderBytes + pack::kBlockPrefixBytes + strings.size();
  return 3 * pack::kChunkHeaderBytes + data + info_bytes;  // "DEF ", "DATA" and "INFO" headers
}

std::string WritePack(const std::vector<DefinitionSource>& definitions) {
  std::string area;
  for (const DefinitionSource& def : definitions) {
    std::string data;
    PutChunk(&data, pack::kPattId, Prefixed(def.patterns));
    if (def.strings) PutChunk(&data, pack::kStrnId, Prefixed(*def.strings));

    std::string info;
    for (int t = 0; t < pack::kTagCount; ++t) {
      // A field that is present but empty is still written, with length zero.
      if (!def.info[t]) continue;
      const std::string& value = *def.info[t];
      if (value.size() > static_cast<size_t>(pack::kMaxField)) {
        throw std::invalid_argument(std::string("info field \"") + pack::kTagIds[t] +
                                    "\" longer than 32767 bytes");
      }
      info.append(pack::kTagIds[t], 4);
      PutLE16(&info, static_cast<int32_t>(value.size()));
      info.append(value);
    }

    std::string payload;
    PutChunk(&payload, pack::kDataId, data);
    PutChunk(&payload, pack::kInfoId, info);
    PutChunk(&area, pack::kDefId, payload);
  }

  std::string out;
  out.append(pack::kRiffId, 4);
  // The RIFF length leaves out the first 8 bytes: a 50-byte area gives 74. Being 24 more than the
  // area length, it is the first to overflow.
  PutLE32(&out, static_cast<int64_t>(pack::kAreaOffset + area.size()) - 8);
  out.append(pack::kFormType, 4);
  // Bytes 12..23 and 24..31 are shaped as chunks so that the file stays a
  // well-formed RIFF form: "NDEF" holding the count, "DEFS" heading the area.
  out.append("NDEF", 4);
  PutLE32(&out, 4);
  PutLE32(&out, static_cast<int64_t>(definitions.size()));
  out.append("DEFS", 4);
  PutLE32(&out, static_cast<int64_t>(area.size()));
  out.append(area);
  return out;
}

}  // namespace sorn
