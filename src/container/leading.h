// Formats whose readers find them behind other bytes: a PDF header within
// the first 1024 bytes (where PDF readers look for it), an MPEG transport or
// program stream and MPEG audio frames by their sync, wherever in the first
// kLeadingWindow bytes a run of them begins. (A ZIP archive behind other
// bytes is found by its end record: evidence.h.)
//
// This finds where such a format may begin; which format stands there the
// pack's own definitions say, over the contents from that offset on, so a
// format's marks are written once (defs/). Bounded: looks only at `window`.
#ifndef SORN_CONTAINER_LEADING_H_
#define SORN_CONTAINER_LEADING_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sorn::container {

// How far into the contents a stream's sync is looked for.
inline constexpr size_t kLeadingWindow = 8192;
// How far PDF readers look for "%PDF-" (file format practice).
inline constexpr size_t kPdfHeaderWindow = 1024;
// The most starts a window yields: the first of each family.
inline constexpr size_t kLeadingMostStarts = 4;

enum class Leading { kPdf, kMpegTransport, kMpegProgram, kMpegAudio };

struct LeadingStart {
  Leading family;
  uint64_t offset;  // > 0
};

// The offsets after the first byte where a format of each family begins by
// its structure, the first of each family, nearest first: a PDF header with
// its version on a line of its own and an object after it; five transport
// packets of 188 (or 204) bytes with binary between their syncs; a program
// stream pack header with its marker bits and the start code after it;
// three MPEG audio frame headers one frame length apart, or two that end
// the contents when the window holds all of them.
std::vector<LeadingStart> FindLeadingStarts(std::string_view window);

// Whether the pack's definition `id` names a format of `family` (what an
// identification from the offset on must rank first to count).
bool InLeadingFamily(Leading family, std::string_view id);

}  // namespace sorn::container

#endif  // SORN_CONTAINER_LEADING_H_
