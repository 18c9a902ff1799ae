/*
 * Turns a name's raw bytes into one printable line and back, and prepares the same bytes for JSON.
 * EscapeName walks the name character by character, copies what is printable and hands the rest to
 * Octal byte by byte. PlainBackslash decides whether a Windows backslash may stay single, so it
 * must agree exactly with what UnescapeName later reads as an escape.
 */
#include "names.h"

#include <algorithm>
#include <cstdint>

#include "platform/platform.h"
#include "text/text_codec.h"

namespace sorn::cli {
namespace {

// Characters that are shown as their escaped bytes although well-formed.
bool Hidden(char32_t c) {
  // Callers pass decoded characters, so 0x80 to 0x9F here are code points, not stray bytes.
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void Octal(unsigned char b, std::string* out) {
  out->push_back('\\');
  out->push_back(static_cast<char>('0' + (b >> 6)));
  out->push_back(static_cast<char>('0' + ((b >> 3) & 7)));
  out->push_back(static_cast<char>('0' + (b & 7)));
}

// Where "\\" separates folders (Windows), a backslash stands for itself
// unless what follows it could be read as an escape: another backslash, an
// octal digit, or a byte that is shown escaped.
bool PlainBackslash(std::string_view name, size_t i) {
  // Elsewhere a backslash is an ordinary name byte and gets doubled.
  if (!platform::BackslashSeparates()) return false;
  if (i + 1 >= name.size()) return true;
  const auto next = static_cast<unsigned char>(name[i + 1]);
  if (next >= 0x20 && next < 0x7F) return next != '\\' && !(next >= '0' && next <= '7');
  size_t length = 0;
  const char32_t c = text::DecodeUtf8(name, i + 1, &length);
  // An ill-formed or hidden character will be written as an octal escape, so the backslash before
  // it must be doubled.
  return length != 0 && !Hidden(c);
}

}  // namespace

std::string EscapeName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    const auto b = static_cast<unsigned char>(name[i]);
    if (b >= 0x20 && b < 0x7F) {  // the common case
      if (b == '\\' && !PlainBackslash(name, i)) out.push_back('\\');
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    size_t length = 0;
    const char32_t c = text::DecodeUtf8(name, i, &length);
    if (length == 0 || Hidden(c)) {
      // An ill-formed byte is escaped alone and decoding resumes at the next one, while a hidden
      // character loses all its bytes: U+2028 becomes "\342\200\250".
      const size_t n = length == 0 ? 1 : length;
      for (size_t k = 0; k < n; ++k) Octal(static_cast<unsigned char>(name[i + k]), &out);
      i += n;
    } else {
      out.append(name.substr(i, length));
      i += length;
    }
  }
  return out;
}

std::optional<std::string> UnescapeName(std::string_view shown) {
  std::string out;
  out.reserve(shown.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != '\\') {
      out.push_back(shown[i]);
      continue;
    }
    if (i + 1 < shown.size() && shown[i + 1] == '\\') {
      out.push_back('\\');
      ++i;
      continue;
    }
    int value = 0;
    // Tested first, so that the loop cannot read past the end.
    bool octal = shown.size() - i >= 4;  // a backslash and three digits
    for (size_t k = 1; octal && k <= 3; ++k) {
      const char d = shown[i + k];
      octal = d >= '0' && d <= '7';
      value = value * 8 + (d - '0');
    }
    if (!octal) {
      if (!platform::BackslashSeparates()) return std::nullopt;
      out.push_back('\\');  // a backslash that stood for itself
      continue;
    }
    // Three octal digits reach 511: "\351" is 233 and fits a byte, "\400" is 256 and is refused.
    if (value > 0xFF) return std::nullopt;
    out.push_back(static_cast<char>(value));
    i += 3;
  }
  return out;
}

bool IsUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    size_t length = 0;
    text::DecodeUtf8(bytes, i, &length);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t v = 0;
    for (size_t k = 0; k < 3; ++k) {
      v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    }
    for (size_t k = 0; k < 4; ++k) {
      // n input bytes fill n + 1 digits: "M" gives "TQ==".
      out.push_back(k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=');
    }
  }
  return out;
}

}  // namespace sorn::cli
