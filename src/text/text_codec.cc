/*
 * Converts between raw Windows-1252 bytes and readable UTF-8, and compares bytes with their
 * upper-cased form. Going out, Escape maps each byte through the code table and writes it as
 * UTF-8, or as a hex escape where a reader could not see or tell it. Coming back, Unescape
 * resolves the escapes, decodes each remaining character strictly and looks up its byte, stopping
 * at the first one it cannot convert. Both directions share the one table, which is what makes the
 * round trip exact. Apart from that constant table the functions keep no state.
 */
#include "text/text_codec.h"

#include <cstdio>

#include "platform/platform.h"

namespace sorn::text {
namespace {

// Code points of the bytes 0x80..0x9F; 0 marks a byte without a character.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The -1 for a non-digit lets Unescape use the same test for a bad digit and for text that ends
// too soon.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool NeedsEscape(uint8_t b) {
  return b < 0x20 || b == 0x7F || b == 0xA0 || b == 0xAD || Cp1252ToUnicode(b) < 0;
}

}  // namespace

int32_t Cp1252ToUnicode(uint8_t byte) {
  // Outside 0x80..0x9F the byte and the code point are the same number, so the table covers only
  // those 32.
  if (byte < 0x80 || byte >= 0xA0) return byte;
  const char16_t cp = kHigh[byte - 0x80];
  return cp == 0 ? -1 : cp;
}

int32_t UnicodeToCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int32_t>(cp);
  // The index gives the byte back: U+20AC sits at index 0, so it yields 0x80. U+0081 is in neither
  // the direct ranges nor the table and yields -1.
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] != 0 && kHigh[i] == cp) return 0x80 + i;
  }
  return -1;
}

std::string Hex(ByteView bytes, std::string_view separator, bool lower) {
  const char* digits = lower ? "0123456789abcdef" : "0123456789ABCDEF";
  std::string s;
  s.reserve(bytes.size() * (2 + separator.size()));
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) s.append(separator);
    // Without the cast a negative char would shift to a negative index into the digits.
    const auto b = static_cast<uint8_t>(bytes[i]);
    s.push_back(digits[b >> 4]);
    s.push_back(digits[b & 0xF]);
  }
  return s;
}

char32_t DecodeUtf8(std::string_view s, size_t i, size_t* length) {
  // Checks the bound as well as the 10xxxxxx pattern, so `bits` may read a position only after
  // `cont` has accepted it.
  auto cont = [&](size_t k) {
    return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
  };
  auto bits = [&](size_t k) {
    return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F);
  };
  *length = 0;
  if (i >= s.size()) return 0;
  const auto b = static_cast<unsigned char>(s[i]);
  char32_t c = 0;
  if (b < 0x80) {
    *length = 1;
    c = b;
  } else if (b >= 0xC2 && b <= 0xDF && cont(1)) {
    *length = 2;
    c = (static_cast<char32_t>(b & 0x1F) << 6) | bits(1);
  } else if (b >= 0xE0 && b <= 0xEF && cont(1) && cont(2)) {
    c = (static_cast<char32_t>(b & 0x0F) << 12) | (bits(1) << 6) | bits(2);
    // The lead byte alone does not rule out overlong forms: E0 80 80 decodes to 0, below 0x800, so
    // the length stays 0.
    if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) *length = 3;
  } else if (b >= 0xF0 && b <= 0xF4 && cont(1) && cont(2) && cont(3)) {
    c = (static_cast<char32_t>(b & 0x07) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
    if (c >= 0x10000 && c <= 0x10FFFF) *length = 4;
  }
  // A valid U+0000 also returns 0, but with length 1, so callers must test the length, not the
  // character.
  return *length ? c : 0;
}

// Does not check its argument: the caller must pass a valid code point. U+20AC takes the
// three-byte branch and becomes E2 82 AC.
void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Escape(ByteView bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      out.push_back(c);  // the common case: printable ASCII stands for itself
    } else if (b == '\\') {
      out += "\\\\";
    } else if (NeedsEscape(b)) {
      out += "\\x" + Hex(ByteView(&c, 1));
    } else {
      // NeedsEscape has already taken the bytes that map to -1, so the cast cannot turn -1 into a
      // huge code point.
      AppendUtf8(static_cast<char32_t>(Cp1252ToUnicode(b)), &out);
    }
  }
  return out;
}

bool Unescape(std::string_view text, std::string* bytes, size_t* error_at, std::string* message) {
  bytes->clear();
  size_t pos = 0;
  while (pos < text.size()) {
    // Kept so that an error points at the start of the character or escape, not at a digit inside
    // it.
    const size_t at = pos;
    if (text[pos] == '\\') {
      if (pos + 1 < text.size() && text[pos + 1] == '\\') {
        bytes->push_back('\\');
        pos += 2;
        continue;
      }
      if (pos + 1 < text.size() && text[pos + 1] == 'x') {
        // Text that ends before a digit gives -1, as a wrong digit does, so a trailing "\x4" is
        // refused without reading past the end.
        const int hi = pos + 2 < text.size() ? HexValue(text[pos + 2]) : -1;
        const int lo = pos + 3 < text.size() ? HexValue(text[pos + 3]) : -1;
        if (hi < 0 || lo < 0) {
          *error_at = at;
          *message = "\\x must be followed by two hex digits";
          return false;
        }
        bytes->push_back(static_cast<char>(hi * 16 + lo));
        pos += 4;
        continue;
      }
      *error_at = at;
      *message = "unknown escape: a backslash starts \\xHH (a byte) or \\\\ (one backslash)";
      return false;
    }
    size_t length = 0;
    const char32_t cp = DecodeUtf8(text, pos, &length);
    if (length == 0) {
      *error_at = at;
      *message = "malformed UTF-8";
      return false;
    }
    pos += length;
    const int32_t b = UnicodeToCp1252(static_cast<char32_t>(cp));
    if (b < 0) {
      char hex[16];
      // The longest result, "U+10FFFF", is 8 characters and fits the buffer with its terminator.
      snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
      *error_at = at;
      *message = std::string("character ") + hex +
                 " has no Windows-1252 byte (pack texts are 8-bit); write the byte as \\xHH";
      return false;
    }
    bytes->push_back(static_cast<char>(b));
  }
  return true;
}

std::string UpperCased(ByteView bytes) {
  std::string out(bytes);
  // Works on the copy, so the caller's bytes stay as they were, and the length cannot change.
  platform::UpperCaseInPlace(reinterpret_cast<uint8_t*>(out.data()), out.size());
  return out;
}

bool IsUpperCaseInvariant(ByteView bytes) { return UpperCased(bytes) == bytes; }

}  // namespace sorn::text
