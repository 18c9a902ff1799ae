#include "json_writer.h"

#include <array>
#include <charconv>
#include <cmath>
// The library's own float formatter (Grisu2 and its layout), which its dump
// uses: a double's digits are not always the shortest ones, so no other
// formatter gives the same bytes for every double.
#include <nlohmann/detail/conversions/to_chars.hpp>

namespace sorn::cli {
namespace {

// 1 for the bytes that stand for themselves inside a JSON string: printable
// ASCII and DEL, but for the quote and the backslash.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  return plain;
}();

// The length (2 to 4) of the well-formed UTF-8 character at `p` (`n` bytes
// left, at least 1), or 0 with `*skip` the bytes of the ill-formed sequence
// there: its longest start that a character could begin with, at least one
// byte; the byte after it is looked at anew.
size_t Utf8Length(const unsigned char* p, size_t n, size_t* skip) {
  const unsigned char lead = p[0];
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong form
    if (lead == 0xED) high = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong form
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    *skip = 1;
    return 0;
  }
  for (size_t k = 1; k < length; ++k) {
    if (k == n || p[k] < low || p[k] > high) {
      *skip = k;
      return 0;
    }
    low = 0x80;
    high = 0xBF;
  }
  return length;
}

void AppendEscape(unsigned char c, std::string* out) {
  switch (c) {
    case '"':
      out->append("\\\"");
      return;
    case '\\':
      out->append("\\\\");
      return;
    case '\b':
      out->append("\\b");
      return;
    case '\t':
      out->append("\\t");
      return;
    case '\n':
      out->append("\\n");
      return;
    case '\f':
      out->append("\\f");
      return;
    case '\r':
      out->append("\\r");
      return;
    default:
      break;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  const char u[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
  out->append(u, sizeof u);
}

template <class Integer>
void AppendInteger(Integer value, std::string* out) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out->append(digits, static_cast<size_t>(end - digits));
}

}  // namespace

void AppendJsonString(std::string_view bytes, std::string* out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  out->reserve(out->size() + n + 2);
  out->push_back('"');
  size_t i = 0;
  while (i < n) {
    size_t plain_end = i;
    while (plain_end < n && kPlain[p[plain_end]]) ++plain_end;
    out->append(bytes.data() + i, plain_end - i);
    i = plain_end;
    if (i == n) break;
    if (p[i] < 0x80) {
      AppendEscape(p[i++], out);
      continue;
    }
    size_t skip = 0;
    if (const size_t length = Utf8Length(p + i, n - i, &skip); length > 0) {
      out->append(bytes.data() + i, length);
      i += length;
    } else {
      out->append("\xEF\xBF\xBD");  // U+FFFD
      i += skip;
    }
  }
  out->push_back('"');
}

void AppendJsonDouble(double value, std::string* out) {
  if (!std::isfinite(value)) {
    out->append("null");
    return;
  }
  char text[64];
  const char* end = nlohmann::detail::to_chars(text, text + sizeof text, value);
  out->append(text, static_cast<size_t>(end - text));
}

void JsonWriter::Key(std::string_view key) {
  Separate();
  AppendJsonString(key, out_);
  out_->push_back(':');
  comma_ = false;
}

void JsonWriter::String(std::string_view bytes) {
  Separate();
  AppendJsonString(bytes, out_);
  comma_ = true;
}

void JsonWriter::Int(int64_t value) {
  Separate();
  AppendInteger(value, out_);
  comma_ = true;
}

void JsonWriter::Uint(uint64_t value) {
  Separate();
  AppendInteger(value, out_);
  comma_ = true;
}

void JsonWriter::Double(double value) {
  Separate();
  AppendJsonDouble(value, out_);
  comma_ = true;
}

}  // namespace sorn::cli
