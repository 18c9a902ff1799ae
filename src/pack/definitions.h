// The definitions of one loaded pack: immutable once parsed, so one set can
// be shared by any number of engines (and threads).
#ifndef SORN_PACK_DEFINITIONS_H_
#define SORN_PACK_DEFINITIONS_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pack/bytes.h"
#include "pack/pack_format.h"

namespace sorn {

// One definition as the reader left it. Every view points into the pack
// bytes owned by the DefinitionSet.
struct Definition {
  ByteView type;      // "TYPE"
  ByteView ext;       // "EXT "
  ByteView patterns;  // "PATT" payload less its first two bytes
  ByteView strings;   // "STRN" payload less its first two bytes
};

// A known info field other than TYPE and EXT, kept for the tools.
struct InfoEntry {
  uint32_t definition;  // definition index, from 1
  pack::Tag tag;
  ByteView value;
};

class DefinitionSet {
 public:
  explicit DefinitionSet(std::string pack_bytes)
      : owned_(std::make_shared<const std::string>(std::move(pack_bytes))), bytes_(*owned_) {}
  // Over bytes that outlive the set (a pack in the program image), not
  // copied.
  struct Lasting {};
  DefinitionSet(ByteView lasting_bytes, Lasting) : bytes_(lasting_bytes) {}
  DefinitionSet(const DefinitionSet&) = delete;
  DefinitionSet& operator=(const DefinitionSet&) = delete;

  // N as the header declares it (may be negative, or far above what the pack
  // holds).
  int32_t declared_count() const { return declared_count_; }

  // The definitions that the pack really holds: indexes 1..read_count().
  // Every index above read_count() up to declared_count() is empty.
  int32_t read_count() const { return static_cast<int32_t>(defs_.size()); }
  const Definition& at(int32_t index) const { return defs_[static_cast<size_t>(index) - 1]; }

  // The value of a known info field of a definition, or nullptr when the
  // definition has none. TYPE and EXT are answered from the definition.
  const ByteView* Info(int32_t index, pack::Tag tag) const;
  // Every known info field other than TYPE and EXT, in definition order
  // (for a walk over all definitions, which Info would make a search a
  // field).
  const std::vector<InfoEntry>& extra_info() const { return extra_info_; }

  // Whether the bytes began as a pack does ("RIFF", then "SORN" at 8).
  bool recognised() const { return recognised_; }

  // Empty when the pack is whole: its header and definitions area complete,
  // every record inside its container, and as many definitions as declared.
  // Otherwise the first damage the walk met, in one line ("holds 976 of the
  // 1934 definitions it declares"). The reading above stays as tolerant as
  // ever; hosts that must not serve a damaged pack refuse it by this.
  const std::string& damage() const { return damage_; }
  // The pack's bytes; empty for a joined set (JoinDefinitionSets), whose
  // definitions stand in its parts' bytes.
  ByteView bytes() const { return bytes_; }
  bool joined() const { return joined_; }
  // The pack's length in bytes; for a joined set, that of the pack its
  // definitions would be written as.
  uint64_t byte_size() const { return joined() ? written_size_ : bytes_.size(); }

 private:
  friend struct PackWalk;  // the reader (pack_reader.cc) fills the set

  std::shared_ptr<const std::string> owned_;  // the bytes, unless they are lasting
  ByteView bytes_;
  int32_t declared_count_ = 0;
  bool recognised_ = false;
  std::string damage_;
  std::vector<Definition> defs_;
  std::vector<uint8_t> has_type_ext_;  // bit 0: TYPE seen, bit 1: EXT seen
  std::vector<InfoEntry> extra_info_;  // in definition order
  // A joined set: the bytes its definitions stand in (not the parts' tables,
  // which go with the parts), and its written size.
  bool joined_ = false;
  std::vector<std::shared_ptr<const std::string>> held_;
  uint64_t written_size_ = 0;
};

}  // namespace sorn

#endif  // SORN_PACK_DEFINITIONS_H_
