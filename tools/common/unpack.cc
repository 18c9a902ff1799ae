/*
 * Streams the decompressed contents of one compressed source into a consumer, through libarchive.
 * The library pulls: each read of output calls back for compressed pieces as it needs them, so
 * neither side is held whole in memory. Output is passed on up to kInnerBytes, and a fault after
 * some output still counts as success.
 */
#include "unpack.h"

#include <archive.h>

#include <memory>
#include <string>

namespace sorn::cli {
namespace {

// The decompressor of each format: only decoders linked into the archive
// library itself (a filter that would run an outside program is refused).
using Enable = int (*)(struct archive*);
// A new Compression value needs its case here, since Unpack calls what this returns directly.
Enable EnableOf(Compression format) {
  switch (format) {
    case Compression::kGzip:
      return archive_read_support_filter_gzip;
    case Compression::kBzip2:
      return archive_read_support_filter_bzip2;
    case Compression::kXz:
      return archive_read_support_filter_xz;
    case Compression::kLzma:
      return archive_read_support_filter_lzma;
    case Compression::kZstd:
      return archive_read_support_filter_zstd;
    case Compression::kLz4:
      return archive_read_support_filter_lz4;
    case Compression::kCompress:
      return archive_read_support_filter_compress;
  }
  return nullptr;
}

// The compressed bytes, handed to the decompressor in pieces.
struct Reader {
  Source& source;
  uint64_t size = 0;
  uint64_t offset = 0;
  std::string piece;
  // Keeps the source's own error, as the callback can only tell libarchive that it failed.
  Status status;
};

// Returning 0 means the end of the input to libarchive, and -1 a failure. The piece handed over
// must stay untouched until the next call, which overwrites it.
la_ssize_t ReadPiece(struct archive*, void* data, const void** buffer) {
  auto* r = static_cast<Reader*>(data);
  if (r->offset >= r->size) return 0;
  const auto n = static_cast<size_t>(std::min<uint64_t>(r->piece.size(), r->size - r->offset));
  size_t got = 0;
  r->status = r->source.ReadAt(r->offset, r->piece.data(), n, &got);
  if (!r->status.ok()) return -1;
  r->offset += got;
  *buffer = r->piece.data();
  return static_cast<la_ssize_t>(got);
}

struct ArchiveCloser {
  void operator()(struct archive* a) const { archive_read_free(a); }
};

}  // namespace

const char* UnpackUnavailable() { return nullptr; }

bool IsCompression(std::string_view id) { return CompressionOf(id) != nullptr; }

Status Unpack(std::string_view id, Source& compressed, StreamSource* inner, bool* cut) {
  *cut = false;
  const CompressionId* kind = CompressionOf(id);
  if (!kind) return Status::InvalidArgument("not a compression format");
  const Enable enable = EnableOf(kind->format);
  // Declared before the archive, which keeps a pointer to it, so that it is destroyed after it.
  Reader reader{compressed, 0, 0, std::string(size_t{1} << 16, '\0'), Status()};
  if (Status s = compressed.Size(&reader.size); !s.ok()) return s;
  std::unique_ptr<struct archive, ArchiveCloser> a(archive_read_new());
  // For a filter that needs an outside program libarchive returns ARCHIVE_WARN, so anything but
  // ARCHIVE_OK is refused.
  if (!a || enable(a.get()) != ARCHIVE_OK ||
      archive_read_support_format_raw(a.get()) != ARCHIVE_OK ||
      archive_read_open(a.get(), &reader, nullptr, ReadPiece, nullptr) != ARCHIVE_OK) {
    compressed.Release();
    return Status::ReadError(a ? archive_error_string(a.get()) ? archive_error_string(a.get())
                                                               : "cannot decompress"
                               : "out of memory");
  }
  struct archive_entry* entry = nullptr;
  uint64_t out = 0;
  std::string why;  // the decompressor's reason, when nothing came out
  const int header = archive_read_next_header(a.get(), &entry);
  // A stream whose header the decompressor refuses is passed through as it
  // stands (the raw reader's bytes would be the compressed ones): no level.
  if (header == ARCHIVE_OK && archive_filter_code(a.get(), 0) == ARCHIVE_FILTER_NONE) {
    compressed.Release();
    inner->Finish();
    return Status(Status::Code::kReadError,
                  "the decompressor does not take this stream's header (unusual settings or "
                  "reserved bits)");
  }
  if (header != ARCHIVE_OK && archive_error_string(a.get())) why = archive_error_string(a.get());
  // The raw format presents the whole decompressed stream as the data of a single entry.
  if (header == ARCHIVE_OK) {
    std::string block(size_t{1} << 16, '\0');
    // The test is <= so that contents of exactly kInnerBytes get one more read, which finds the
    // end and leaves `cut` false. With 10 bytes left under the cap and a read of 100, 10 are fed,
    // `out` ends 90 past the cap, `cut` is set and the loop stops.
    while (out <= kInnerBytes) {
      const la_ssize_t n = archive_read_data(a.get(), block.data(), block.size());
      if (n < 0 && archive_error_string(a.get())) why = archive_error_string(a.get());
      if (n <= 0) break;  // the end, or a fault: what came out stands
      const auto take = static_cast<size_t>(
          std::min<uint64_t>(static_cast<uint64_t>(n), kInnerBytes - std::min(out, kInnerBytes)));
      inner->Feed(std::string_view(block.data(), take));
      out += static_cast<uint64_t>(n);
      if (out > kInnerBytes) *cut = true;
    }
  }
  compressed.Release();
  inner->Finish();
  // `out` counts bytes produced, so this is reached only when no read gave any; a failure of the
  // source is then reported in preference to the general message.
  if (out == 0) {
    return Status::ReadError(reader.status.ok() ? "nothing could be decompressed"
                                                : reader.status.message());
  }
  return Status();
}

}  // namespace sorn::cli
