// A ZIP archive's central directory, read from the end: the end record
// (and its ZIP64 form), then the directory's entries in order. Only
// positioned reads of the source, a bounded piece at a time, so a file, a
// ranged object and a stream with a kept tail are read alike. An archive
// behind other bytes (a self-extracting program, a prepended header) is
// found by its end record: the directory then stands at the bytes its size
// says before the end record, and every offset it holds is shifted by the
// same amount.
#ifndef SORN_CONTAINER_ZIP_DIRECTORY_H_
#define SORN_CONTAINER_ZIP_DIRECTORY_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "container/block_reader.h"
#include "container/inflate.h"

namespace sorn::container {

// The end record lies within its 22 bytes and a comment of at most 65535
// bytes of the end (file format).
inline constexpr uint64_t kZipEndSearchBytes = 22 + 65535;
// Bounds of one walk: entries looked at and directory bytes read. An
// archive that claims more is walked this far and reported as capped.
inline constexpr uint64_t kZipMaxEntries = 1000000;
inline constexpr uint64_t kZipMaxDirectoryBytes = uint64_t{64} << 20;
// The longest name kept of an entry; a longer one is seen cut to this.
inline constexpr size_t kZipMaxName = 1024;

struct ZipEntry {
  std::string_view name;  // valid during the visit only
  uint16_t flags = 0;     // general purpose bits; bit 0: encrypted
  uint16_t method = 0;
  uint64_t compressed = 0;
  uint64_t size = 0;
  uint64_t local_offset = 0;  // of its local header in the source (shift applied)
};

struct ZipDirectory {
  bool found = false;  // an end record whose directory could be read
  bool zip64 = false;
  uint64_t start = 0;     // where the archive begins: bytes before it are a prefix
  uint64_t declared = 0;  // entries the end record claims
  uint64_t seen = 0;      // entries walked
  bool capped = false;    // the walk stopped at a bound
  bool damaged = false;   // the directory ended early or held a bad entry
};

// Walks the directory of the ZIP archive that ends the contents `in` reads,
// calling `visit` for each entry until it answers false. Never
// fails: an archive that cannot be found reads as not found, a damaged one
// as far as it goes.
ZipDirectory WalkZipDirectory(BlockReader& in, const std::function<bool(const ZipEntry&)>& visit);

// Up to `n` bytes of a stored (uncompressed) entry's data, read through its
// local header; empty when the header is not there or the entry is not
// stored.
std::string ReadStoredPrefix(BlockReader& in, const ZipEntry& entry, size_t n);

// Up to `n` bytes (at most kInflateMaxOutput) of a stored or deflated
// entry's data: a deflated one inflated from at most twice that much of its
// data and a little more, all a deflater needs for `n` bytes out (bar empty stored blocks, which no
// deflater writes). Empty when the header is not there, the entry is encrypted or of another
// method; cut where its data turn bad.
std::string ReadMemberPrefix(BlockReader& in, const ZipEntry& entry, size_t n);

}  // namespace sorn::container

#endif  // SORN_CONTAINER_ZIP_DIRECTORY_H_
