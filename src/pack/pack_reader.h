// Reading a definitions pack. The reader is tolerant: it never fails as a
// whole; what cannot be read leaves the definitions concerned empty.
#ifndef SORN_PACK_PACK_READER_H_
#define SORN_PACK_PACK_READER_H_

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pack/definitions.h"
#include "platform/platform.h"
#include "sorn/status.h"

namespace sorn {

// Parses the whole pack file. Never reads outside `pack`. Memory and time are
// proportional to the bytes of the pack, whatever count its header declares.
std::shared_ptr<const DefinitionSet> ParseDefsPack(std::string pack);
// The same over bytes that outlive every use of the set (the built-in
// pack's, in the program image), which the set then does not copy.
std::shared_ptr<const DefinitionSet> ParseLastingDefsPack(ByteView pack);

// One set of the definitions of `parts`, in their order, without writing
// them: the set reads as the pack that WritePack makes of them would
// (the same definitions, count, damage and byte size) and keeps the parts' bytes
// alive; its bytes are the parts'. Fails with kTooLarge where that pack
// could not be written.
Status JoinDefinitionSets(const std::vector<std::shared_ptr<const DefinitionSet>>& parts,
                          std::shared_ptr<const DefinitionSet>* joined);

// Reads a pack file and parses it: its 32-byte header, then the definitions
// area as far as the header declares it (cut at the end of the file); bytes
// after the area, which the parse never looks at, are never read. A file
// that cannot be opened, not held in memory, or whose header declares an
// area of more than `max_area_bytes`, parses as the empty byte string;
// `*status`, when given, then says why (kCannotOpen, kTooLarge), or
// kNotAPack when the bytes are not a pack. `text` is how Windows reads the
// name (platform.h).
std::shared_ptr<const DefinitionSet> LoadDefsPackFile(
    std::string_view path, Status* status = nullptr,
    uint64_t max_area_bytes = std::numeric_limits<uint64_t>::max(),
    platform::NameText text = platform::NameText::kSystem);

// The same for folder + "SornDefs.SRN", joined by the platform's rule (the
// C functions' road: the name is in the system's code page).
std::shared_ptr<const DefinitionSet> LoadDefsPackFromFolder(std::string_view folder,
                                                            Status* status = nullptr);

inline constexpr char kPackFileName[] = "SornDefs.SRN";

// Why bytes that parse as no pack are refused, wherever they come from.
inline constexpr char kNotAPackReason[] = "not a definitions pack (no RIFF form of type \"SORN\")";

}  // namespace sorn

#endif  // SORN_PACK_PACK_READER_H_
