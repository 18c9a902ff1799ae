// Tolerant reads inside a byte string: an integer whose bytes run past the
// end reads the missing bytes as zero, and a sub-range that runs past the end
// is the bytes that exist. Such reads never fail and never leave the string.
#ifndef SORN_PACK_BYTES_H_
#define SORN_PACK_BYTES_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace sorn {

// Pack contents, blocks, heads and ScanTexts are byte strings that may hold
// zero bytes; std::string_view is their view type throughout.
using ByteView = std::string_view;

inline uint8_t ByteAt(ByteView s, size_t pos) {
  return pos < s.size() ? static_cast<uint8_t>(s[pos]) : 0;
}

inline bool Holds(ByteView s, size_t pos, size_t n) {
  return pos <= s.size() && s.size() - pos >= n;
}

// Signed little-endian integers. `pos` may lie anywhere, even past the end.
inline int16_t ReadLE16(ByteView s, size_t pos) {
  if (std::endian::native == std::endian::little && Holds(s, pos, 2)) {
    int16_t v;
    std::memcpy(&v, s.data() + pos, 2);
    return v;
  }
  uint16_t v = static_cast<uint16_t>(ByteAt(s, pos) | (ByteAt(s, pos + 1) << 8));
  return static_cast<int16_t>(v);
}

inline int32_t ReadLE32(ByteView s, size_t pos) {
  if (std::endian::native == std::endian::little && Holds(s, pos, 4)) {
    int32_t v;
    std::memcpy(&v, s.data() + pos, 4);
    return v;
  }
  uint32_t v = static_cast<uint32_t>(ByteAt(s, pos)) |
               static_cast<uint32_t>(ByteAt(s, pos + 1)) << 8 |
               static_cast<uint32_t>(ByteAt(s, pos + 2)) << 16 |
               static_cast<uint32_t>(ByteAt(s, pos + 3)) << 24;
  return static_cast<int32_t>(v);
}

// Up to `len` bytes from `pos`, cut at the end of `s`.
inline ByteView SubRange(ByteView s, size_t pos, uint64_t len) {
  if (pos >= s.size()) return ByteView();
  const size_t avail = s.size() - pos;
  return ByteView(s.data() + pos, len < avail ? static_cast<size_t>(len) : avail);
}

// Whether `s` is exactly the four bytes of `id` (one comparison of words).
inline bool IsFour(ByteView s, const char (&id)[5]) {
  if (s.size() != 4) return false;
  uint32_t a;
  uint32_t b;
  std::memcpy(&a, s.data(), 4);
  std::memcpy(&b, id, 4);
  return a == b;
}

// True when the four bytes at `pos` exist and equal `id` (a four-character
// chunk identifier or field tag, compared byte for byte).
inline bool IdAt(ByteView s, size_t pos, const char (&id)[5]) {
  return pos <= s.size() && s.size() - pos >= 4 && IsFour(ByteView(s.data() + pos, 4), id);
}

}  // namespace sorn

#endif  // SORN_PACK_BYTES_H_
