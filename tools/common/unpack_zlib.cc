// -z in a build with zlib but no libarchive (a Windows build made without
// scripts/build-mingw-deps): gzip streams are decompressed here, member
// after member, as the archive library's gzip reader does, so that the
// contents come out the same; every other compression format is reported as
// not decompressed, by name.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "unpack.h"

namespace sorn::cli {
namespace {

// The output is made in blocks of this size, as the archive library's gzip
// reader makes it: a block cut short by a fault is not handed on.
constexpr size_t kBlockBytes = size_t{1} << 16;

// The compressed bytes with room to look ahead (a gzip header).
class Input {
 public:
  explicit Input(Source& source) : source_(source) {}

  Status Open() { return source_.Size(&size_); }

  // At least `n` bytes from the current position are held, unless the
  // contents end first; what is held.
  size_t Ensure(size_t n) {
    while (held() < n && offset_ < size_ && status_.ok()) {
      if (pos_ > 0) {
        bytes_.erase(0, pos_);
        pos_ = 0;
      }
      const size_t have = bytes_.size();
      const auto want = static_cast<size_t>(std::min<uint64_t>(kBlockBytes, size_ - offset_));
      bytes_.resize(have + want);
      size_t got = 0;
      status_ = source_.ReadAt(offset_, bytes_.data() + have, want, &got);
      bytes_.resize(have + got);
      offset_ += got;
      if (got == 0) break;
    }
    return held();
  }

  const unsigned char* data() const {
    return reinterpret_cast<const unsigned char*>(bytes_.data()) + pos_;
  }
  size_t held() const { return bytes_.size() - pos_; }
  void Consume(size_t n) { pos_ += n; }
  const Status& status() const { return status_; }

 private:
  Source& source_;
  uint64_t size_ = 0;
  uint64_t offset_ = 0;
  std::string bytes_;
  size_t pos_ = 0;
  Status status_;
};

// The length of the gzip member header at the input's position (RFC 1952:
// ID1 ID2, deflate, no reserved flag, then the optional extra field, name,
// comment and header check), or 0 when there is none to be read whole.
size_t HeaderLength(Input& in) {
  size_t len = 10;
  if (in.Ensure(len) < len) return 0;
  const unsigned char* p = in.data();
  if (p[0] != 0x1F || p[1] != 0x8B || p[2] != 8 || (p[3] & 0xE0) != 0) return 0;
  const unsigned flags = p[3];
  if (flags & 4) {  // FEXTRA: its length, then its bytes (read by the inflater's start)
    if (in.Ensure(len + 2) < len + 2) return 0;
    p = in.data();
    len += 2 + (static_cast<size_t>(p[len + 1]) << 8 | p[len]);
  }
  for (const unsigned text : {8u, 16u}) {  // FNAME, FCOMMENT: zero-terminated
    if ((flags & text) == 0) continue;
    do {
      ++len;
      if (in.Ensure(len) < len) return 0;
    } while (in.data()[len - 1] != 0);
  }
  if (flags & 2) {  // FHCRC
    len += 2;
    if (in.Ensure(len) < len) return 0;
  }
  return len;
}

struct Inflater {
  z_stream z{};
  bool ready = false;
  ~Inflater() {
    if (ready) inflateEnd(&z);
  }
};

}  // namespace

const char* UnpackUnavailable() {
  return "this build of sorn decompresses gzip only (it is built with zlib, without "
         "libarchive): bzip2, xz, lzma, zstd, lz4 and compress data is identified as it stands";
}

bool IsCompression(std::string_view id) { return CompressionOf(id) != nullptr; }

Status Unpack(std::string_view id, Source& compressed, StreamSource* inner, bool* cut) {
  *cut = false;
  const CompressionId* kind = CompressionOf(id);
  if (!kind) return Status::InvalidArgument("not a compression format");
  if (kind->format != Compression::kGzip) {
    inner->Finish();
    return Status::ReadError("-z: this build of sorn cannot decompress " + std::string(kind->name) +
                             " (built with zlib only)");
  }
  Input in(compressed);
  if (Status s = in.Open(); !s.ok()) return s;
  const size_t first = HeaderLength(in);
  if (first == 0) {
    compressed.Release();
    inner->Finish();
    return Status(Status::Code::kReadError,
                  "the decompressor does not take this stream's header (unusual settings or "
                  "reserved bits)");
  }
  Inflater inflater;
  if (inflateInit2(&inflater.z, -MAX_WBITS) != Z_OK) {
    compressed.Release();
    inner->Finish();
    return Status::ReadError("out of memory");
  }
  inflater.ready = true;

  std::string block(kBlockBytes, '\0');
  uint64_t out = 0;
  bool in_member = false, at_end = false;
  // What went wrong, in the archive library's words: a fault in the first
  // block fails the whole (nothing came out), a later one ends the contents.
  const char* fault = nullptr;
  while (!at_end && !fault && out <= kInnerBytes) {
    z_stream& z = inflater.z;
    z.next_out = reinterpret_cast<Bytef*>(block.data());
    z.avail_out = static_cast<uInt>(block.size());
    while (z.avail_out > 0 && !at_end && !fault) {
      if (!in_member) {
        // A member ends where the bytes that follow are no gzip header
        // (the end of the data, or anything else after it).
        const size_t header = HeaderLength(in);
        if (header == 0) {
          at_end = true;
          break;
        }
        in.Consume(header);
        inflateReset(&z);
        in_member = true;
      }
      if (in.Ensure(1) == 0) {
        fault = "truncated gzip input";
        break;
      }
      const auto held = static_cast<uInt>(std::min<size_t>(in.held(), UINT32_MAX));
      z.next_in = const_cast<Bytef*>(in.data());
      z.avail_in = held;
      const int ret = inflate(&z, Z_NO_FLUSH);
      in.Consume(held - z.avail_in);
      if (ret == Z_STREAM_END) {
        // The trailer (CRC-32 and length) must be there; it is not checked.
        if (in.Ensure(8) < 8) {
          fault = "cannot decompress";
          break;
        }
        in.Consume(8);
        in_member = false;
      } else if (ret != Z_OK) {
        fault = "gzip decompression failed";
      }
    }
    if (fault) break;  // what this block holds is lost with it
    const size_t made = block.size() - z.avail_out;
    const auto take =
        static_cast<size_t>(std::min<uint64_t>(made, kInnerBytes - std::min(out, kInnerBytes)));
    inner->Feed(std::string_view(block.data(), take));
    out += made;
    if (out > kInnerBytes) *cut = true;
  }
  compressed.Release();
  inner->Finish();
  if (out == 0) {
    if (!in.status().ok()) return Status::ReadError(in.status().message());
    // Contents that end cleanly with no byte (an empty member) are what
    // the Linux build's reader calls an unrecognised format.
    return Status::ReadError(fault ? fault : "Unrecognized archive format");
  }
  return Status();
}

}  // namespace sorn::cli
