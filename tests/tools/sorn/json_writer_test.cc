// The JSON writer gives the bytes that nlohmann-json's compact dump (with
// ill-formed UTF-8 replaced) gives for the same values: what every host
// printed before the writer, and what readers of the records rely on.
#include "json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace sorn::cli {
namespace {

std::string Dumped(const nlohmann::ordered_json& j) {
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string Written(const std::string& bytes) {
  std::string out;
  AppendJsonString(bytes, &out);
  return out;
}

std::string Written(double value) {
  std::string out;
  AppendJsonDouble(value, &out);
  return out;
}

TEST(JsonWriterTest, StringsAreEscapedAsTheLibraryDumpsThem) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string bytes;
    std::string json;  // "" where only the library's dump is compared
  };
  const std::vector<Case> cases = {
      {"", "\"\""},
      {"plain text", "\"plain text\""},
      {"a\"b\\c/d", "\"a\\\"b\\\\c/d\""},
      {"\b\t\n\f\r", "\"\\b\\t\\n\\f\\r\""},
      {std::string("\x00\x01\x1f", 3), "\"\\u0000\\u0001\\u001f\""},
      {"\x1b[31m", "\"\\u001b[31m\""},
      {"\x7f", "\"\x7f\""},                                              // DEL stands as it is
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", ""},                 // UTF-8 stands as it is
      {"\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF", ""},  // the edges
      {"\x80", "\"" + fffd + "\""},                                      // a lone continuation
      {"\xBF\xBF", "\"" + fffd + fffd + "\""},
      {"\xC0\xAF", "\"" + fffd + fffd + "\""},  // overlong: no character
      {"\xC1\xBF", ""},
      {"\xE0\x80\x80", ""},      // overlong
      {"\xED\xA0\x80", ""},      // a surrogate
      {"\xF0\x80\x80\x80", ""},  // overlong
      {"\xF4\x90\x80\x80", ""},  // above U+10FFFF
      {"\xF5\x80", ""},
      {"\xFE\xFF", ""},
      {"\xE2\x82\x41", "\"" + fffd + "A\""},  // the byte that breaks it is read anew
      {"\xE2\x82", "\"" + fffd + "\""},       // cut at the end
      {"x\xF0\x9F\x98", "\"x" + fffd + "\""},
      {"\xF0\x9F\x98\x22", ""},  // broken by a quote
      {"\xC3\n", ""},            // broken by a control character
      {"\xE2\xE2\x82\xAC", ""},
      {"ok\xFF\"\xC3\xA9\x80", ""},
  };
  for (const Case& c : cases) {
    const std::string written = Written(c.bytes);
    EXPECT_EQ(written, Dumped(c.bytes)) << c.bytes;
    if (!c.json.empty()) EXPECT_EQ(written, c.json) << c.bytes;
  }
}

TEST(JsonWriterTest, RandomBytesAreEscapedAsTheLibraryDumpsThem) {
  // Bytes drawn mostly from the edges of UTF-8's ranges, so that every kind
  // of ill-formed sequence turns up among plain text.
  const std::vector<unsigned char> alphabet = {0x00, 0x08, 0x0A, 0x1F, 0x20, '"',  '\\', 'a',
                                               0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0,
                                               0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE,
                                               0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
  std::mt19937 random(20270105);
  std::uniform_int_distribution<size_t> length(0, 12), pick(0, alphabet.size() - 1);
  for (int i = 0; i < 50000; ++i) {
    std::string bytes(length(random), ' ');
    for (char& b : bytes) b = static_cast<char>(alphabet[pick(random)]);
    ASSERT_EQ(Written(bytes), Dumped(bytes))
        << nlohmann::json(bytes).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  }
}

TEST(JsonWriterTest, NumbersAreWrittenAsTheLibraryDumpsThem) {
  const std::vector<std::pair<double, std::string>> cases = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {61.54, "61.54"},
      {100.0, "100.0"},
      {0.9945, "0.9945"},
      {-0.125, "-0.125"},
      {1e-5, "1e-05"},
      {1e300, "1e+300"},
      {1e23, "9.999999999999999e+22"},  // the library's digits, not the shortest "1e+23"
      {5e-324, ""},
      {1.7976931348623157e308, ""},
      {123456789012345680.0, ""},
      {0.1 + 0.2, ""},
      {1e15, ""},
      {1e16, ""},
      {1e-4, ""}};
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(Written(value), Dumped(value)) << value;
    if (!text.empty()) EXPECT_EQ(Written(value), text) << value;
  }
  for (double not_finite : {std::nan(""), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(Written(not_finite), "null");
  }
  // Any double: its digits are the library's own, which are not always the
  // shortest ones.
  std::mt19937_64 random(20270105);
  for (int i = 0; i < 200000; ++i) {
    const uint64_t bits = random();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(Written(value), Dumped(value)) << bits;
  }
}

TEST(JsonWriterTest, ValuesNestAndSeparateAsTheLibraryDumpsThem) {
  std::string text;
  JsonWriter out(&text);
  out.BeginObject();
  out.Key("a");
  out.BeginArray();
  out.Int(std::numeric_limits<int64_t>::min());
  out.BeginObject();
  out.Key("b\n");
  out.Null();
  out.Key("c");
  out.Uint(std::numeric_limits<uint64_t>::max());
  out.EndObject();
  out.BeginArray();
  out.EndArray();
  out.BeginObject();
  out.EndObject();
  out.Bool(false);
  out.EndArray();
  out.Key("d");
  out.Bool(true);
  out.Key("e");
  out.Double(2.5);
  out.EndObject();

  nlohmann::ordered_json j;
  j["a"] = {std::numeric_limits<int64_t>::min(),
            {{"b\n", nullptr}, {"c", std::numeric_limits<uint64_t>::max()}},
            nlohmann::ordered_json::array(),
            nlohmann::ordered_json::object(),
            false};
  j["d"] = true;
  j["e"] = 2.5;
  EXPECT_EQ(text, Dumped(j));
}

}  // namespace
}  // namespace sorn::cli
