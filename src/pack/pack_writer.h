// Writing a well-formed definitions pack: "RIFF"/"SORN" header with the exact
// count and area length, then one "DEF " chunk per definition holding a
// "DATA" chunk ("PATT" and, with strings, "STRN") and an "INFO" chunk, every
// length exact and no pad byte anywhere.
#ifndef SORN_PACK_PACK_WRITER_H_
#define SORN_PACK_PACK_WRITER_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pack/bytes.h"
#include "pack/definitions.h"
#include "pack/pack_format.h"

namespace sorn {

struct DefinitionSource {
  // Info field values by tag; absent fields are not written. FNUM's value
  // is its four little-endian bytes (see FnumValue).
  std::array<std::optional<std::string>, pack::kTagCount> info;
  std::string patterns;                // a pattern block (AppendPattern)
  std::optional<std::string> strings;  // a string block; absent: no "STRN"

  std::optional<std::string>& field(pack::Tag tag) { return info[static_cast<int>(tag)]; }
  const std::optional<std::string>& field(pack::Tag tag) const {
    return info[static_cast<int>(tag)];
  }
};

// Appends a pattern record. Throws std::invalid_argument when the offset or
// the length lies outside 0..32767.
void AppendPattern(std::string* block, int32_t offset, ByteView bytes);

// Appends a string record.
void AppendString(std::string* block, ByteView bytes);

std::string FnumValue(int32_t number);

// Definition `index` (1 to read_count()) of a parsed pack as a source that
// writes a definition the library reads the same way: every known info
// field it has, and its blocks as they stand.
DefinitionSource SourceOf(const DefinitionSet& set, int32_t index);

// The bytes of the "DEF " chunk that WritePack writes for a definition
// with these blocks and info fields of `info_bytes` in all (the sum of
// their InfoFieldBytes), worked out without writing it.
uint64_t WrittenDefinitionBytes(ByteView patterns, ByteView strings, uint64_t info_bytes);
inline uint64_t InfoFieldBytes(ByteView value) { return pack::kFieldHeaderBytes + value.size(); }

// Why a pack cannot be written: a length would not fit 32 bits.
inline constexpr char kPackTooLargeReason[] = "pack too large: a length does not fit 32 bits";

// The pack bytes. Throws std::invalid_argument for a field value over 32767
// bytes or a definitions area that would not fit a signed 32-bit length.
std::string WritePack(const std::vector<DefinitionSource>& definitions);

}  // namespace sorn

#endif  // SORN_PACK_PACK_WRITER_H_
