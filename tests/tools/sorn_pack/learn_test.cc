// learn on small generated samples of real formats, with counter-samples.
#include "learn.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "blocks.h"
#include "support/test_support.h"

namespace sorn::packtool {
namespace {

using sorn::testing::Le16;
using sorn::testing::Le32;

// PNG stores its numbers with the high byte first, unlike the Le helpers used for GIF and ZIP.
std::string Be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// Standard CRC-32 as used by PNG and ZIP, worked one bit at a time. Subtracting the low bit from 0
// gives a mask of all ones or all zeros, so the polynomial is applied just when the bit shifted
// out was 1.
uint32_t Crc32(const std::string& s) {
  uint32_t c = 0xFFFFFFFFu;
  for (char ch : s) {
    c ^= static_cast<uint8_t>(ch);
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

// Takes the generator by pointer so that each call moves it on and samples differ, while the fixed
// seed in each test keeps runs repeatable.
std::string Noise(std::mt19937* rng, size_t n) {
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>((*rng)() & 0xFF);
  return s;
}

std::string Png(uint32_t w, uint32_t h, std::mt19937* rng) {
  // The length counts the data alone, whereas the checksum covers type and data. IEND has no data,
  // so its 12 bytes are identical in every image and form a shared trailer.
  auto chunk = [](const std::string& type, const std::string& data) {
    return Be32(static_cast<uint32_t>(data.size())) + type + data + Be32(Crc32(type + data));
  };
  // Strings with embedded NULs need the explicit length. IDAT holds 20 to 219 random bytes, not
  // real compressed data, so the samples differ in content and size.
  return std::string("\x89PNG\r\n\x1A\n", 8) +
         chunk("IHDR", Be32(w) + Be32(h) + std::string("\x08\x02\0\0\0", 5)) +
         chunk("IDAT", Noise(rng, 20 + (*rng)() % 200)) + chunk("IEND", "");
}

// The flag byte 80 announces a colour table of two entries, which is the 6 random bytes that
// follow. The image data is noise too, so the files are meant for matching and not for decoding.
std::string Gif(uint16_t w, uint16_t h, std::mt19937* rng) {
  return "GIF89a" + Le16(w) + Le16(h) + std::string("\x80\0\0", 3) + Noise(rng, 6) + "," + Le32(0) +
         Le16(w) + Le16(h) + std::string("\0\x02", 2) + Noise(rng, 10) + std::string("\0;", 2);
}

// A stored (uncompressed) ZIP archive of the given entries.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries,
                std::mt19937* rng) {
  std::string local, central;
  for (const auto& [name, data] : entries) {
    // The run of fields that a local header and its central directory entry have in common. Time
    // and date are random, so they vary between samples; the size appears twice because stored
    // data has equal compressed and original sizes.
    const std::string common =
        Le16(20) + Le16(0) + Le16(0) + Le16(static_cast<int32_t>((*rng)() & 0x7FFF)) +
        Le16(static_cast<int32_t>((*rng)() & 0x7FFF)) + Le32(Crc32(data)) +
        Le32(static_cast<int64_t>(data.size())) + Le32(static_cast<int64_t>(data.size())) +
        Le16(static_cast<int32_t>(name.size())) + Le16(0);
    // Must come before the entry is added to local, since local.size() is then the offset of this
    // entry's header. With a 10-byte name and 30 bytes of data the first entry sits at 0 and the
    // second at 30 + 10 + 30 = 70.
    central += "PK\x01\x02" + Le16(20) + common + Le16(0) + Le16(0) + Le16(0) + Le32(0) +
               Le32(static_cast<int64_t>(local.size())) + name;
    local += "PK\x03\x04" + common + name + data;
  }
  // The end record gives the directory's size and its offset, which equals the length of all local
  // entries because the directory follows them directly.
  return local + central + "PK\x05\x06" + Le16(0) + Le16(0) +
         Le16(static_cast<int32_t>(entries.size())) + Le16(static_cast<int32_t>(entries.size())) +
         Le32(static_cast<int64_t>(central.size())) + Le32(static_cast<int64_t>(local.size())) +
         Le16(0);
}

LearnOptions Options(const char* type, const char* ext) {
  LearnOptions o;
  o.type = type;
  o.ext = ext;
  return o;
}

// Turns the learned pattern block back into records for inspection. A block that does not split is
// reported as a failure, but the test goes on with the records found so far.
std::vector<PatternRecord> PatternsOf(const Learned& l) {
  std::vector<PatternRecord> records;
  std::string problem;
  EXPECT_TRUE(SplitPatterns(l.definition.patterns, &records, &problem)) << problem;
  return records;
}

// Points above 0 mean a match and 0 means none. With no counter-samples the second loop checks
// nothing.
void ExpectMatchesAllAndNoCounter(const Learned& l) {
  for (int32_t p : l.sample_points) EXPECT_GT(p, 0);
  for (int32_t p : l.counter_points) EXPECT_EQ(p, 0);
}

TEST(LearnTest, PngSamplesGiveTheSignatureAtOffsetZero) {
  std::mt19937 rng(1);
  std::vector<Sample> samples, counters;
  // All three widths have zero in their upper two bytes, so the common start runs past the
  // signature through the IHDR header to 18 bytes. That is why the first pattern is compared by
  // its first 8 bytes.
  for (auto [w, h] : {std::pair{3u, 5u}, std::pair{640u, 2u}, std::pair{77u, 1000u}}) {
    samples.push_back(SampleFromBytes("s.png", Png(w, h, &rng)));
  }
  counters.push_back(SampleFromBytes("c.gif", Gif(4, 4, &rng)));
  Learned l;
  std::string error;
  ASSERT_TRUE(LearnDefinition(samples, counters, Options("PNG image", "PNG"), &l, &error)) << error;
  ExpectMatchesAllAndNoCounter(l);
  const auto patterns = PatternsOf(l);
  ASSERT_FALSE(patterns.empty());
  EXPECT_EQ(patterns[0].offset, 0);
  EXPECT_EQ(patterns[0].bytes.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
  // The IEND trailer is the same in every sample.
  EXPECT_NE(l.definition.strings.value_or("").find("IEND"), std::string::npos);
  // A fresh PNG the learner never saw matches too.
  EXPECT_GT(ScoreWithEngine(l.definition, SampleFromBytes("new.png", Png(9, 9, &rng))), 0);
}

TEST(LearnTest, GifSamplesDoNotMatchAPng) {
  std::mt19937 rng(2);
  std::vector<Sample> samples{SampleFromBytes("a.gif", Gif(1, 2, &rng)),
                              SampleFromBytes("b.gif", Gif(300, 20, &rng))};
  std::vector<Sample> counters{SampleFromBytes("c.png", Png(3, 3, &rng))};
  Learned l;
  std::string error;
  ASSERT_TRUE(LearnDefinition(samples, counters, Options("GIF image", "GIF"), &l, &error)) << error;
  ExpectMatchesAllAndNoCounter(l);
  // The widths 1 and 300 already differ in their low byte, so the common start ends right after
  // these six characters.
  EXPECT_EQ(PatternsOf(l)[0].bytes.substr(0, 6), "GIF89a");
}

// Java archives are ZIP archives: the counter-sample, a plain ZIP, shares
// the signature and the first entry, so only what it lacks tells it apart.
TEST(LearnTest, CounterSampleThatSharesTheHeadIsToldApart) {
  std::mt19937 rng(3);
  std::vector<Sample> samples;
  // The first entry grows by 7 bytes each time, which puts the manifest entry at 70, 77 and 84. No
  // fixed offset can find its name.
  for (int i = 0; i < 3; ++i) {
    samples.push_back(
        SampleFromBytes("s.jar", Zip({{"readme.txt", Noise(&rng, 30 + i * 7)},
                                      {"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n"}},
                                     &rng)));
  }
  // Carries the same manifest text under another name, so that text does not separate the two
  // kinds either; the META-INF name does.
  std::vector<Sample> counters{SampleFromBytes(
      "c.zip",
      Zip({{"readme.txt", Noise(&rng, 40)}, {"other.txt", "Manifest-Version: 1.0\n"}}, &rng))};
  Learned l;
  std::string error;
  ASSERT_TRUE(LearnDefinition(samples, counters, Options("Java archive", "JAR"), &l, &error))
      << error;
  ExpectMatchesAllAndNoCounter(l);
  EXPECT_EQ(PatternsOf(l)[0].bytes.substr(0, 4), "PK\x03\x04");
}

TEST(LearnTest, ReportsACounterSampleItCannotTellApart) {
  std::mt19937 rng(4);
  const std::string same = Png(5, 5, &rng);
  std::vector<Sample> samples{SampleFromBytes("a", same), SampleFromBytes("b", same)};
  std::vector<Sample> counters{SampleFromBytes("c", same)};
  Learned l;
  std::string error;
  // Learning still succeeds when a counter-sample matches; the conflict shows in counter_points,
  // and callers have to look there.
  ASSERT_TRUE(LearnDefinition(samples, counters, Options("T", "T"), &l, &error)) << error;
  ASSERT_EQ(l.counter_points.size(), 1u);
  EXPECT_GT(l.counter_points[0], 0);
}

TEST(LearnTest, RefusesSamplesWithNothingInCommon) {
  std::vector<Sample> samples{SampleFromBytes("a", "ABCD"), SampleFromBytes("b", "WXYZ")};
  Learned l;
  std::string error;
  EXPECT_FALSE(LearnDefinition(samples, {}, Options("T", "T"), &l, &error));
  EXPECT_NE(error.find("share too little"), std::string::npos) << error;
  // One sample is refused as well, since there is nothing to compare it with.
  EXPECT_FALSE(LearnDefinition({samples[0]}, {}, Options("T", "T"), &l, &error));
}

}  // namespace
}  // namespace sorn::packtool
