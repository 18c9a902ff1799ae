/*
 * Converts between raw Windows-1252 bytes and their readable UTF-8 form with backslash escapes,
 * and checks both directions. The Bytes helper wraps Unescape and reports a failed conversion, so
 * the tests of valid text can compare results directly. Refused text goes to Unescape itself,
 * since there the error position and message matter. Upper-casing works on the raw bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/text_codec.h"

namespace sorn::text {
namespace {

std::string Bytes(std::string_view readable) {
  std::string bytes, message;
  size_t at = 0;
  EXPECT_TRUE(Unescape(readable, &bytes, &at, &message)) << readable << ": " << message;
  return bytes;
}

TEST(TextCodecTest, EveryByteSurvivesEscapeAndUnescape) {
  std::string all;
  // The counter is an int because an unsigned char would never reach 256.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Bytes(Escape(all)), all);
}

TEST(TextCodecTest, ReadableFormOfBytes) {
  const struct {
    std::string bytes;
    std::string readable;
  } cases[] = {
      {"Text", "Text"},
      {"Caf\xE9", "Caf\xC3\xA9"},                             // é
      {"\x80", "\xE2\x82\xAC"},                               // €, from the 0x80..0x9F block
      {"\x9F", "\xC5\xB8"},                                   // Ÿ
      {"\x81\x8D\x8F\x90\x9D", "\\x81\\x8D\\x8F\\x90\\x9D"},  // no character
      {std::string("\x00\x0A\x1F\x7F", 4), "\\x00\\x0A\\x1F\\x7F"},
      {"\xA0\xAD", "\\xA0\\xAD"},  // invisible: no-break space, soft hyphen
      {"a\\b", "a\\\\b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Escape(c.bytes), c.readable);
    EXPECT_EQ(Bytes(c.readable), c.bytes);
  }
  // Escape writes hex digits in upper case, but Unescape takes either.
  EXPECT_EQ(Bytes("\\x4a\\x4A"), "JJ");
}

TEST(TextCodecTest, RefusesWhatHasNoByte) {
  const struct {
    std::string readable;
    // A byte index into the readable text; for a bad escape it is that of the backslash.
    size_t at;
    std::string says;
  } cases[] = {
      {"ab\xC4\x80", 2, "U+0100 has no Windows-1252 byte"},
      {"x\xC2\x81", 1, "U+0081"},  // a C1 control is not the byte 81: write \x81
      {"a\\qb", 1, "unknown escape"},
      {"\\x4", 0, "two hex digits"},
      {"\\xG0", 0, "two hex digits"},
  };
  for (const auto& c : cases) {
    std::string bytes, message;
    // A value that no case expects, so a position left unset shows.
    size_t at = 99;
    EXPECT_FALSE(Unescape(c.readable, &bytes, &at, &message)) << c.readable;
    EXPECT_EQ(at, c.at) << c.readable;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
}

TEST(TextCodecTest, UpperCasingFollowsWindows1252) {
  // ÿ and š lie outside the regular 20-hex step: FF becomes 9F and 9A becomes 8A.
  EXPECT_EQ(UpperCased("abc\xE9\xFF\x9A"), "ABC\xC9\x9F\x8A");
  EXPECT_TRUE(IsUpperCaseInvariant("ABC\xC9 1!"));
  EXPECT_FALSE(IsUpperCaseInvariant("ABc"));
}

}  // namespace
}  // namespace sorn::text
