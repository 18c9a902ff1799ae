// Reading a definitions pack. The reader is tolerant: it never fails as a
// whole; what cannot be read leaves the definitions concerned empty.
#ifndef SORN_DEFS_PACK_READER_H_
#define SORN_DEFS_PACK_READER_H_

#include <memory>
#include <string>

#include "defs/definitions.h"

namespace sorn {

// Parses the whole pack file. Never reads outside `pack`. Memory and time are
// proportional to the bytes of the pack, whatever count its header declares.
std::shared_ptr<const DefinitionSet> ParseDefsPack(std::string pack);

// Reads folder + "SornDefs.SRN" (joined by the platform's rule) and parses
// it; a pack that cannot be opened parses as the empty byte string.
std::shared_ptr<const DefinitionSet> LoadDefsPackFromFolder(std::string_view folder);

// Reads a pack by its file name; a file that cannot be opened parses as the
// empty byte string.
std::shared_ptr<const DefinitionSet> LoadDefsPackFile(std::string_view path);

inline constexpr char kPackFileName[] = "SornDefs.SRN";

}  // namespace sorn

#endif  // SORN_DEFS_PACK_READER_H_
