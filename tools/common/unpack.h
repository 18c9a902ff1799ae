// -z: what is inside compressed data. The contents of a gzip, bzip2, xz,
// lzma, zstd, lz4 or compress stream are decompressed only as far as an
// identification reads (kInnerBytes at most), so a decompression bomb costs
// no more than that, and are identified like any other contents.
#ifndef SORN_TOOLS_COMMON_UNPACK_H_
#define SORN_TOOLS_COMMON_UNPACK_H_

#include <cstdint>
#include <string_view>

#include "sorn/source.h"

namespace sorn::cli {

// The most decompressed bytes taken of one stream: the ScanText of whole
// contents. Contents that go on past it are judged from these.
inline constexpr uint64_t kInnerBytes = kWholeFileLimit;

// Levels of compression looked into (a gzip inside a gzip inside ...).
inline constexpr int kMaxUnpackLevels = 3;

// Why -z looks into nothing in this build (one line), or null when it
// decompresses.
const char* UnpackUnavailable();

// Whether the definition identifier `id` names a compression format that
// -z looks into.
bool IsCompression(std::string_view id);

// Decompresses the stream of the format `id` that `compressed` holds into
// `inner` (which is then finished). `*cut` says whether the contents went on
// past kInnerBytes. A stream that cannot be decompressed (damaged, cut
// short) gives what came out before the fault; nothing at all is a failure,
// and so is a stream whose header the decompressor refuses (a dictionary or
// window beyond its limits, reserved flag bits), with the reason.
Status Unpack(std::string_view id, Source& compressed, StreamSource* inner, bool* cut);

}  // namespace sorn::cli

#endif  // SORN_TOOLS_COMMON_UNPACK_H_
