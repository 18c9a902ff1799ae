// The bounded inflater against zlib's deflater (zlib makes the fixtures
// only): every kind of block gives back the bytes deflated, as far as the
// bound; cut data give a prefix; data that break the format's rules stop
// it without reading or writing past its bounds.
#include "container/inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace sorn {
namespace {

std::string Deflate(const std::string& data, int level, int strategy = Z_DEFAULT_STRATEGY) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy), Z_OK);
  std::string out(deflateBound(&z, data.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Text that repeats at every distance (an XML part) and bytes that hardly
// repeat, so that literals, short and long matches and far distances occur.
std::string Fixture(size_t n) {
  std::string s;
  uint32_t x = 12345;
  while (s.size() < n) {
    s += "<text:p text:style-name=\"P" + std::to_string(s.size() % 97) + "\">";
    for (int i = 0; i < 40; ++i) {
      x = x * 1103515245 + 12345;
      s += static_cast<char>(x >> 24);
    }
    s += "</text:p>\n";
  }
  s.resize(n);
  return s;
}

TEST(InflateTest, GivesBackWhatZlibDeflatedAsFarAsTheBound) {
  const std::string data = Fixture(200000);
  struct Row {
    const char* name;
    int level;
    int strategy;
  };
  const Row rows[] = {
      {"stored blocks", 0, Z_DEFAULT_STRATEGY}, {"fixed Huffman", 6, Z_FIXED},
      {"dynamic, fast", 1, Z_DEFAULT_STRATEGY}, {"dynamic, best", 9, Z_DEFAULT_STRATEGY},
      {"Huffman only", 6, Z_HUFFMAN_ONLY},      {"runs only", 6, Z_RLE},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string packed = Deflate(data, row.level, row.strategy);
    const container::Inflated cut = container::InflatePrefix(packed, 65536);
    EXPECT_FALSE(cut.bad);
    EXPECT_FALSE(cut.complete);
    EXPECT_EQ(cut.out, data.substr(0, 65536));
    // Whole, within the largest bound.
    const std::string small = data.substr(0, 100000);
    const container::Inflated whole =
        container::InflatePrefix(Deflate(small, row.level, row.strategy), 1 << 30);
    EXPECT_TRUE(whole.complete);
    EXPECT_FALSE(whole.bad);
    EXPECT_EQ(whole.out, small);
    // Cut input: a prefix of the data, not bad.
    for (size_t keep : {size_t{0}, size_t{1}, size_t{3}, packed.size() / 3}) {
      const container::Inflated part = container::InflatePrefix(packed.substr(0, keep), 65536);
      EXPECT_FALSE(part.bad) << keep;
      EXPECT_FALSE(part.complete) << keep;
      EXPECT_EQ(part.out, data.substr(0, part.out.size())) << keep;
    }
  }
  EXPECT_LE(container::InflatePrefix(Deflate(data, 9), 1 << 30).out.size(),
            container::kInflateMaxOutput);
}

// Deflate bits, least significant first; Huffman codes most significant
// bit first (RFC 1951, 3.1.1).
struct Bits {
  std::string bytes;
  int used = 8;
  void Put(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) {
      if (used == 8) {
        bytes += '\0';
        used = 0;
      }
      bytes.back() = static_cast<char>(bytes.back() | (((v >> i) & 1) << used));
      ++used;
    }
  }
  void Code(uint32_t code, int n) {
    for (int i = n - 1; i >= 0; --i) Put(code >> i & 1, 1);
  }
};

TEST(InflateTest, DataThatBreakTheRulesStopIt) {
  const auto block = [](int type) {
    Bits b;
    b.Put(1, 1);
    b.Put(static_cast<uint32_t>(type), 2);
    return b;
  };
  Bits type3 = block(3);
  Bits complement = block(0);
  complement.bytes += std::string("\x05\x00\x00\x00", 4);
  Bits far = block(1);  // a match before any output: length 3 (code 257), distance 1
  far.Code(0x01, 7);
  far.Code(0, 5);
  Bits dist30 = block(1);  // 'a', then a match with distance code 30
  dist30.Code(0x30 + 'a', 8);
  dist30.Code(0x01, 7);
  dist30.Code(30, 5);
  Bits len286 = block(1);  // the fixed code's unused length symbol 286
  len286.Code(0xC0 + 6, 8);
  Bits oversubscribed = block(2);  // four code length codes of one bit
  oversubscribed.Put(0, 5);
  oversubscribed.Put(0, 5);
  oversubscribed.Put(0, 4);
  for (int i = 0; i < 4; ++i) oversubscribed.Put(1, 3);
  Bits repeat_first = block(2);  // the code lengths open with "repeat the previous"
  repeat_first.Put(0, 5);
  repeat_first.Put(0, 5);
  repeat_first.Put(0, 4);
  for (uint32_t len : {1u, 0u, 0u, 1u}) repeat_first.Put(len, 3);  // symbols 16 and 0
  repeat_first.Code(1, 1);                                         // 16
  repeat_first.Put(0, 2);
  Bits no_end = block(2);  // every length zero: no end-of-block code
  no_end.Put(0, 5);
  no_end.Put(0, 5);
  no_end.Put(0, 4);
  for (uint32_t len : {0u, 0u, 1u, 1u}) no_end.Put(len, 3);  // symbols 18 and 0
  for (int i = 0; i < 3; ++i) {
    no_end.Code(1, 1);  // 18: 11 + 127 zeros
    no_end.Put(127, 7);
  }
  no_end.Code(1, 1);
  no_end.Put(0, 7);  // 11 more: 425 > 258 + 1 lengths
  struct Row {
    const char* name;
    std::string bytes;
  };
  const Row rows[] = {
      {"block type 3", type3.bytes},
      {"stored length against its complement", complement.bytes},
      {"distance before the start", far.bytes},
      {"distance code 30", dist30.bytes},
      {"length symbol 286", len286.bytes},
      {"over-subscribed code lengths", oversubscribed.bytes},
      {"repeat with nothing before", repeat_first.bytes},
      {"lengths past the count", no_end.bytes},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const container::Inflated r = container::InflatePrefix(row.bytes, 65536);
    EXPECT_TRUE(r.bad);
    EXPECT_FALSE(r.complete);
    EXPECT_LE(r.out.size(), 1u);
  }
}

}  // namespace
}  // namespace sorn
