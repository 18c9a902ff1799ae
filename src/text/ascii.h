// ASCII classes and small helpers over text views, as the "C" locale has
// them, without a C library call per byte. A leaf: the text layer's parts
// share it and it includes nothing of theirs.
#ifndef SORN_TEXT_ASCII_H_
#define SORN_TEXT_ASCII_H_

#include <cctype>
#include <string>
#include <string_view>

namespace sorn::text {

constexpr bool AsciiDigit(unsigned char b) { return b >= '0' && b <= '9'; }
constexpr bool AsciiAlpha(unsigned char b) {
  return static_cast<unsigned char>((b | 0x20) - 'a') < 26;
}
constexpr bool AsciiAlnum(unsigned char b) { return AsciiDigit(b) || AsciiAlpha(b); }
constexpr bool AsciiUpper(unsigned char b) { return b >= 'A' && b <= 'Z'; }
constexpr bool AsciiSpace(unsigned char b) { return b == ' ' || (b >= '\t' && b <= '\r'); }
constexpr bool AsciiHex(unsigned char b) {
  return AsciiDigit(b) || static_cast<unsigned char>((b | 0x20) - 'a') < 6;
}
inline bool IsHexDigit(char c) { return AsciiHex(static_cast<unsigned char>(c)); }

inline bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && !prefix.empty() && s[0] == prefix[0] &&
         s.compare(0, prefix.size(), prefix) == 0;
}

inline bool Contains(std::string_view t, std::string_view s) {
  return t.find(s) != std::string_view::npos;
}

inline std::string_view Trim(std::string_view s) {
  while (!s.empty() && AsciiSpace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && AsciiSpace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

inline std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace sorn::text

#endif  // SORN_TEXT_ASCII_H_
