// Pack texts are 8-bit text in Windows-1252, the code page whose case
// mapping the library upper-cases by. The tools show and take them as
// Unicode (UTF-8) through that code page, with an escape for every byte that
// has no printable Windows-1252 character, so that any byte string survives
// the trip to readable text and back unchanged.
//
// The readable form: a character stands for its Windows-1252 byte; "\xHH"
// (two hex digits, either case) is the byte HH; "\\" is one backslash. No
// other backslash sequence exists.
#ifndef SORN_TEXT_TEXT_CODEC_H_
#define SORN_TEXT_TEXT_CODEC_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pack/bytes.h"

namespace sorn::text {

// The Unicode code point of a Windows-1252 byte, or -1 for the five bytes
// that have no character (0x81, 0x8D, 0x8F, 0x90, 0x9D).
int32_t Cp1252ToUnicode(uint8_t byte);

// The Windows-1252 byte of a code point, or -1 when the code page has none.
// Control characters (U+0000..U+001F, U+007F) map to their bytes.
int32_t UnicodeToCp1252(char32_t code_point);

// The readable form of `bytes` as UTF-8. Escaped as "\xHH": control bytes,
// the five bytes without a character, and the no-break space (A0) and soft
// hyphen (AD), which a reader cannot see.
std::string Escape(ByteView bytes);

// Readable text (UTF-8) back to bytes. On failure returns false and sets
// `*error_at` to the byte offset in `text` of the offending character and
// `*message` to what is wrong; `*bytes` is then unspecified.
bool Unescape(std::string_view text, std::string* bytes, size_t* error_at, std::string* message);

// Hex digit pairs of `bytes`, upper-case unless `lower`, `separator`
// between pairs: Hex("\x89PNG", " ") is "89 50 4E 47".
std::string Hex(ByteView bytes, std::string_view separator = " ", bool lower = false);

// UTF-8, strictly: the well-formed character of 1 to 4 bytes at `pos` of
// `s` (no overlong form, no surrogate, nothing above U+10FFFF), setting
// `*length`; `*length` 0 for anything else.
char32_t DecodeUtf8(std::string_view s, size_t pos, size_t* length);
void AppendUtf8(char32_t code_point, std::string* out);

// True when `bytes` is unchanged by the library's upper-casing.
bool IsUpperCaseInvariant(ByteView bytes);
std::string UpperCased(ByteView bytes);

}  // namespace sorn::text

#endif  // SORN_TEXT_TEXT_CODEC_H_
