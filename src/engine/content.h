// The one place where what an analysis reads is composed from a source:
// the head (the first min(size, 2048) bytes, for the pattern test) and the
// ScanText (the whole contents up to 10485760 bytes, else the first and the
// last 5242880 joined by "|", for the string test), each in one read-through
// of the source (Size, at most two reads, Release).
#ifndef SORN_ENGINE_CONTENT_H_
#define SORN_ENGINE_CONTENT_H_

#include <cstdint>
#include <string>

#include "sorn/source.h"

namespace sorn {

inline constexpr char kSliceJoin = '|';

// Reads the head. `*size` is the size the source gave; `*whole`, when
// given, says whether the head holds every byte of the contents.
Status ReadHead(Source& source, std::string* head, uint64_t* size, bool* whole = nullptr);

// Reads the ScanText's bytes before upper-casing into `*raw` (whose
// capacity is reused). `*size` is the size the source gave.
Status ReadScanText(Source& source, std::string* raw, uint64_t* size);

// The offset in the contents of position `scan_position` of the ScanText of
// contents of `size` bytes: the same for whole contents; past the "|" join
// of sliced ones, counted from the start of the trailing slice.
uint64_t ScanTextToFileOffset(uint64_t scan_position, uint64_t size);

}  // namespace sorn

#endif  // SORN_ENGINE_CONTENT_H_
