// Every committed sample, identified with the default pack: rank 1 must
// carry the sample's true extension, and a format inside a generic container
// must earn strictly more points than the container, which must match too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "default_pack.h"
#include "engine/engine.h"
#include "pack/pack_reader.h"
#include "sorn/identifier.h"
#include "text/text_codec.h"

namespace sorn {
namespace {

struct Sample {
  std::string family, file, ext, format, outranks;
  std::string puid;  // for a sample of one version: the PUIDs rank 1 must name
};

// A sample is shown by its path wherever GoogleTest prints the parameter
// (the test list, and so every line of CTest's output), not as a byte dump.
void PrintTo(const Sample& s, std::ostream* os) { *os << s.family << "/" << s.file; }

// The cast to unsigned char matters where char is signed: toupper is undefined for negative values
// other than EOF.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// True when `ext` (a definition's extension field, which may list several
// customary extensions separated by "/", as "TIF/TIFF") names `wanted`,
// letter case aside.
bool CarriesExt(std::string_view ext, const std::string& wanted) {
  const std::string want = Upper(wanted);
  size_t start = 0;
  // Whole parts are compared, never prefixes. With "TIF/TIFF" and a wanted "tiff", the first pass
  // takes "TIF" (slash at 3), fails and goes on from 4; the second takes "TIFF", the last part,
  // and returns true. "TI" would match neither.
  for (;;) {
    const size_t slash = ext.find('/', start);
    const std::string_view one =
        ext.substr(start, slash == std::string_view::npos ? ext.npos : slash - start);
    if (Upper(std::string(one)) == want) return true;
    if (slash == std::string_view::npos) return false;
    start = slash + 1;
  }
}

std::vector<Sample> ReadManifests() {
  std::vector<Sample> samples;
  const std::filesystem::path root = SORN_SAMPLES_DIR;
  if (!std::filesystem::exists(root)) return samples;
  std::vector<std::filesystem::path> families;
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    if (entry.is_directory()) families.push_back(entry.path());
  }
  std::sort(families.begin(), families.end());
  for (const auto& dir : families) {
    std::ifstream in(dir / "MANIFEST.tsv");
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
      if (header) {
        header = false;
        continue;
      }
      if (line.empty() || line[0] == '#') continue;
      std::vector<std::string> cols;
      std::stringstream ss(line);
      std::string col;
      while (std::getline(ss, col, '\t')) cols.push_back(col);
      if (cols.size() < 4) continue;
      samples.push_back({dir.filename().string(), cols[0], cols[1], cols[2], cols[3],
                         cols.size() > 5 && cols[5] != "-" ? cols[5] : ""});
    }
  }
  return samples;
}

// Parsed at the first call and then shared by the tests in this process, which only read it.
const std::shared_ptr<const DefinitionSet>& DefaultPack() {
  static const auto pack = ParseDefsPack(std::string(DefaultPackBytes()));
  return pack;
}

class SampleTest : public ::testing::TestWithParam<Sample> {};

TEST_P(SampleTest, RanksItsTrueFormatFirst) {
  const Sample& s = GetParam();
  Engine engine(Engine::Options{.yield = false});
  engine.SetDefinitions(DefaultPack());
  const std::string path = std::string(SORN_SAMPLES_DIR) + "/" + s.family + "/" + s.file;
  ASSERT_TRUE(engine.Submit(path, std::make_unique<FileSource>(path)).ok()) << path;
  ASSERT_TRUE(engine.Analyze().ok());
  const ResultList& results = engine.results();
  std::string listing;
  for (int32_t r = 1; r <= results.count() && r <= 6; ++r) {
    const Definition& d = DefaultPack()->at(results.DefinitionAtRank(r));
    listing += "\n  " + std::to_string(r) + ". " + std::string(d.ext) + " " + std::string(d.type) +
               " (" + std::to_string(results.PointsAtRank(r)) + ")";
  }
  ASSERT_GT(results.count(), 0) << s.file << ": no match; expected " << s.ext;
  const Definition& first = DefaultPack()->at(results.DefinitionAtRank(1));
  EXPECT_TRUE(CarriesExt(first.ext, s.ext))
      << s.file << " (" << s.format << "): expected " << s.ext << listing;
  if (!s.puid.empty()) {
    // As the hosts answer: a version that a ZIP package declares in a
    // deflated member is named by the container layer, after the pack.
    static const Identifier identifier(Pack::BuiltIn());
    const Result answer = identifier.IdentifyPath(path);
    ASSERT_FALSE(answer.candidates.empty()) << path;
    const Candidate& best = answer.candidates[0];
    EXPECT_TRUE(CarriesExt(best.format.ext, s.ext)) << s.file << ": " << best.format.type;
    EXPECT_EQ(best.format.puid.empty() ? "(none)" : std::string(best.format.puid), s.puid)
        << s.file << " (" << s.format << "): the version's PRONOM identifiers, ranked first "
        << best.format.type << listing;
  }
  // No other candidate may tie with rank 1 under another extension: ties
  // rank in an order users cannot predict.
  if (results.count() > 1 && results.PointsAtRank(2) == results.PointsAtRank(1)) {
    const Definition& second = DefaultPack()->at(results.DefinitionAtRank(2));
    EXPECT_TRUE(CarriesExt(second.ext, s.ext)) << s.file << ": tie for rank 1" << listing;
  }
  if (!s.outranks.empty() && s.outranks != "-") {
    int32_t container_rank = 0;
    for (int32_t r = 2; r <= results.count() && container_rank == 0; ++r) {
      const Definition& d = DefaultPack()->at(results.DefinitionAtRank(r));
      if (CarriesExt(d.ext, s.outranks)) container_rank = r;
    }
    ASSERT_GT(container_rank, 0) << s.file << ": the container " << s.outranks
                                 << " did not match as well" << listing;
    EXPECT_GT(results.PointsAtRank(1), results.PointsAtRank(container_rank)) << listing;
  }
}

// gtest accepts only letters, digits and underscores in these names and needs them unique.
// "a-b.doc" and "a_b.doc" both turn into "a_b_doc", so the index at the end keeps them apart.
std::string SampleName(const ::testing::TestParamInfo<Sample>& info) {
  std::string name = info.param.family + "_" + info.param.file;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Default, SampleTest, ::testing::ValuesIn(ReadManifests()), SampleName);
// Without manifests the suite has no instances, which gtest would report as a failure of its own;
// this leaves the report to TheSamplesAreThere.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SampleTest);

TEST(DefaultPackTest, TheSamplesAreThere) {
  EXPECT_GT(ReadManifests().size(), 1000u) << "no sample manifests under " << SORN_SAMPLES_DIR;
}

// Contents that begin with zeros, as a wiped or sparse file does: the file
// systems whose first sectors are left empty pass their patterns there and
// search for their marks, but none is named without its mark; with the
// mark at its place (the ISO 9660 primary volume descriptor in sector 16)
// the image is.
TEST(DefaultPackTest, ARunOfZerosIsNoDiskImage) {
  std::string noise(4096, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 131 + 7) % 251);
  std::string iso(40000, '\0');
  iso.replace(32768, 7, std::string("\x01") + "CD001\x01");
  const struct {
    const char* name;
    std::string bytes;
    int32_t count;
  } rows[] = {
      {"one sector", std::string(512, '\0'), 0},
      {"the head", std::string(kHeadBytes, '\0'), 0},
      {"a megabyte", std::string(size_t{1} << 20, '\0'), 0},
      {"zeros, then bytes that are no mark", std::string(70000, '\0') + noise, 0},
      {"an ISO 9660 volume descriptor at its place", iso, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Engine engine(Engine::Options{.yield = false});
    engine.SetDefinitions(DefaultPack());
    ASSERT_TRUE(engine.Submit(row.name, MemorySource::Holding(row.bytes)).ok());
    ASSERT_TRUE(engine.Analyze().ok());
    ASSERT_EQ(engine.results().count() > 0, row.count > 0);
    if (row.count > 0) {
      EXPECT_EQ(DefaultPack()->at(engine.results().DefinitionAtRank(1)).ext, "ISO");
    }
  }
}

// The count in the pack must equal the number of definitions read, or some were lost on the way. A
// null from Info means that the field is absent.
TEST(DefaultPackTest, HoldsEveryDefinitionItDeclares) {
  const auto& pack = DefaultPack();
  EXPECT_EQ(pack->declared_count(), pack->read_count());
  for (int32_t d = 1; d <= pack->read_count(); ++d) {
    EXPECT_FALSE(pack->at(d).type.empty()) << d;
    EXPECT_FALSE(pack->at(d).ext.empty()) << d;
    EXPECT_NE(pack->Info(d, pack::Tag::kMime), nullptr) << pack->at(d).type;
  }
}

// Identifiers ("TAG " fields) name one definition each, for good: every
// definition has one, short, lower-case, never shared by two definitions.
TEST(DefaultPackTest, IdentifiersAreWellFormedAndUnique) {
  const auto& pack = DefaultPack();
  std::map<std::string, int32_t> seen;
  for (int32_t d = 1; d <= pack->read_count(); ++d) {
    const ByteView* tag = pack->Info(d, pack::Tag::kTag);
    EXPECT_NE(tag, nullptr) << "definition " << d << " (" << pack->at(d).type << ") has no tag";
    // Goes on with the next definition, so one missing tag does not hide other faults.
    if (!tag) continue;
    const std::string id(*tag);
    EXPECT_FALSE(id.empty()) << "definition " << d;
    EXPECT_LE(id.size(), 40u) << id;
    for (const char c : id) {
      EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                  c == '+')
          << "identifier \"" << id << "\" of definition " << d << " holds '" << c << "'";
    }
    // emplace keeps the first owner of an identifier, so on a clash `it->second` is the earlier
    // definition and `d` the later one.
    const auto [it, added] = seen.emplace(id, d);
    EXPECT_TRUE(added) << "identifier \"" << id << "\" of definitions " << it->second << " and "
                       << d;
  }
}

// defs/identifiers.tsv lists every identifier that the pack has ever
// given out: one may be added (scripts/add-identifiers), never removed or
// given to another format.
TEST(DefaultPackTest, IdentifiersKeepTheirMeaning) {
  std::map<std::string, std::string> listed;
  std::ifstream in(std::string(SORN_PACK_DIR) + "/identifiers.tsv");
  ASSERT_TRUE(in.is_open());
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    listed[line.substr(0, tab)] = line.substr(tab + 1);
  }
  const auto& pack = DefaultPack();
  std::map<std::string, std::string> in_pack;
  for (int32_t d = 1; d <= pack->read_count(); ++d) {
    if (const ByteView* tag = pack->Info(d, pack::Tag::kTag)) {
      in_pack[std::string(*tag)] = text::Escape(pack->at(d).type);
    }
  }
  for (const auto& [id, type] : listed) {
    const auto it = in_pack.find(id);
    EXPECT_NE(it, in_pack.end()) << "identifier \"" << id << "\" (" << type
                                 << ") was removed from the pack";
    if (it != in_pack.end()) {
      EXPECT_EQ(it->second, type) << "identifier \"" << id << "\" now names another type";
    }
  }
  for (const auto& [id, type] : in_pack) {
    EXPECT_TRUE(listed.count(id))
        << "identifier \"" << id << "\" (" << type
        << ") is not in defs/identifiers.tsv: run scripts/add-identifiers";
  }
}

}  // namespace
}  // namespace sorn
