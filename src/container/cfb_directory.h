// An OLE2 compound file's directory: the header, the sector chain of the
// directory followed through the allocation table, and the names of the
// entries at the top of the tree (the root storage's children), with the
// root's class identifier. Positioned reads of one sector at a time only;
// chains and the tree are walked with step bounds, so a loop or a damaged
// table ends the walk instead of the work.
#ifndef SORN_CONTAINER_CFB_DIRECTORY_H_
#define SORN_CONTAINER_CFB_DIRECTORY_H_

#include <cstdint>
#include <string>
#include <vector>

#include "container/block_reader.h"

namespace sorn::container {

// The compound file signature at offset 0 (file format).
inline constexpr char kCfbSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
// Bounds of one walk: directory sectors followed (4096-byte sectors hold
// 32 entries each) and entries kept.
inline constexpr uint32_t kCfbMaxDirectorySectors = 8192;
inline constexpr uint32_t kCfbMaxEntries = 65536;

struct CfbDirectory {
  bool found = false;      // a header and a root entry could be read
  std::string root_clsid;  // the root's 16 class identifier bytes as stored
  // Names of the root's children, ASCII (other characters as '?').
  std::vector<std::string> top;
  uint32_t entries = 0;  // directory entries read
  bool capped = false;
  bool damaged = false;
};

// Reads the directory of the compound file that `in` reads. Never fails:
// what is not a compound file reads as not found.
CfbDirectory ReadCfbDirectory(BlockReader& in);

}  // namespace sorn::container

#endif  // SORN_CONTAINER_CFB_DIRECTORY_H_
