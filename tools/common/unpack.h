// -z: what is inside compressed data. The contents of a gzip, bzip2, xz,
// lzma, zstd, lz4 or compress stream are decompressed only as far as an
// identification reads (kInnerBytes at most), so a decompression bomb costs
// no more than that, and are identified like any other contents.
#ifndef SORN_TOOLS_COMMON_UNPACK_H_
#define SORN_TOOLS_COMMON_UNPACK_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "sorn/source.h"

namespace sorn::cli {

// The most decompressed bytes taken of one stream: the ScanText of whole
// contents. Contents that go on past it are judged from these.
inline constexpr uint64_t kInnerBytes = kWholeFileLimit;

// Levels of compression looked into (a gzip inside a gzip inside ...).
inline constexpr int kMaxUnpackLevels = 3;

// The compression formats that -z knows, by the identifiers of the
// definitions that name them.
enum class Compression { kGzip, kBzip2, kXz, kLzma, kZstd, kLz4, kCompress };
struct CompressionId {
  std::string_view id;
  Compression format;
  std::string_view name;  // as a message names it
};
inline constexpr std::array<CompressionId, 11> kCompressionIds = {{
    {"gzip", Compression::kGzip, "gzip"},
    {"gzip-fname", Compression::kGzip, "gzip"},
    {"bgzf", Compression::kGzip, "gzip"},
    {"dictzip", Compression::kGzip, "gzip"},
    {"bzip2", Compression::kBzip2, "bzip2"},
    {"xz", Compression::kXz, "xz"},
    {"lzma-alone", Compression::kLzma, "lzma"},
    {"zstd", Compression::kZstd, "zstd"},
    {"lz4", Compression::kLz4, "lz4"},
    {"lz4-legacy", Compression::kLz4, "lz4"},
    {"compress-lzw", Compression::kCompress, "compress"},
}};

// The entry of `id`, or null when it names no compression format.
inline const CompressionId* CompressionOf(std::string_view id) {
  for (const CompressionId& c : kCompressionIds) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

// Why -z looks into some or all compressed data in this build (one line),
// or null when it decompresses every format above.
const char* UnpackUnavailable();

// Whether the definition identifier `id` names a compression format that
// -z looks into (or, in a build that cannot decompress it, reports as not
// decompressed).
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
