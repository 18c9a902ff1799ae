// The built tools given broken inputs: sorn with a broken pack, an
// unreadable file in a list and names that vanish during a walk; sorn-pack
// build with malformed sources, and its atomic output. A case whose binary
// was not built is skipped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>

#include "child.h"
#include "defs/pack_reader.h"
#include "support/test_support.h"

namespace sorn::hostile {
namespace {

namespace fs = std::filesystem;
using testing::Def;
using testing::TempDir;

const std::string kSorn = SORN_BINARY;
const std::string kSornPack = SORN_PACK_BINARY;
constexpr int kNobody = 65534;

#define REQUIRE_BINARY(path) \
  if ((path).empty() || !fs::exists(path)) GTEST_SKIP() << "not built: " << (path)

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// Alpha for files that begin with "AL", Beta for "BE".
std::string TwoDefinitionPack() {
  return testing::Pack({Def("Alpha", "ALP").Pattern(0, "AL"), Def("Beta", "BET").Pattern(0, "BE")});
}

// --- sorn ----------------------------------------------------------------------

// A pack that is there is read as far as it goes; bytes that are no pack at
// all are a usage error, before any file is read.
TEST(SornHostile, BrokenPackInAFolderIsReadAsFarAsItGoes) {
  REQUIRE_BINARY(kSorn);
  TempDir dir;
  const std::string alpha = dir.Write("a.alp", "ALPHA");
  const std::string beta = dir.Write("b.bet", "BETA");
  const std::string good = TwoDefinitionPack();
  const std::string no_defs = "sorn: warning: the pack holds no definitions\n";
  const std::string not_a_pack = ": not a definitions pack (no RIFF form of type \"SORN\")\n";
  struct Row {
    const char* name;
    std::string pack;
    std::string out, err;
    int status = 0;
  };
  const Row rows[] = {
      {"empty", "", "",
       "sorn: cannot use the pack " + dir.File("empty") + "/SornDefs.SRN" + not_a_pack, 2},
      {"garbage", std::string(5000, '\xA5'), "",
       "sorn: cannot use the pack " + dir.File("garbage") + "/SornDefs.SRN" + not_a_pack, 2},
      {"header only", good.substr(0, 32), alpha + ": unknown\n" + beta + ": unknown\n", no_defs},
      // The second type name loses its last byte, and the extension field.
      {"cut in the second definition", good.substr(0, good.size() - 10),
       alpha + ": Alpha (ALP) 100.0%\n" + beta + ": Bet 100.0%\n", ""},
      {"count -1", testing::RawPack(-1, good.substr(32)),
       alpha + ": unknown\n" + beta + ": unknown\n", no_defs},
      {"count 2147483647", testing::RawPack(INT32_MAX, good.substr(32)),
       alpha + ": Alpha (ALP) 100.0%\n" + beta + ": Beta (BET) 100.0%\n", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string folder = dir.File(row.name);
    fs::create_directory(folder);
    std::ofstream(folder + "/" + kPackFileName, std::ios::binary) << row.pack;
    const ProgramRun r = RunProgram(kSorn, {"-d", folder, "-j", "2", alpha, beta});
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(r.out, row.out);
    EXPECT_EQ(r.err, row.err);
  }
}

TEST(SornHostile, UnreadableFileInAListIsReportedAndTheRestIdentified) {
  REQUIRE_BINARY(kSorn);
  TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  const std::string pack = dir.Write("p.SRN", TwoDefinitionPack());
  const std::string alpha = dir.Write("a.alp", "ALPHA");
  const std::string locked = dir.Write("locked.bet", "BETA");
  const std::string beta = dir.Write("b.bet", "BETA");
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  const std::string list = dir.Write("list", alpha + "\n" + locked + "\n" + beta + "\n");
  // Root reads every file: run as nobody then.
  const int uid = ::geteuid() == 0 ? kNobody : -1;
  if (uid >= 0 && !CanRunAs(kSorn, uid)) {
    GTEST_SKIP() << "nobody cannot run " << kSorn << " (a folder on its path is closed to others)";
  }
  const ProgramRun r = RunProgram(kSorn, {"--pack", pack, "-j", "3", "-f", list}, "", 120, uid);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, alpha + ": Alpha (ALP) 100.0%\n" + beta + ": Beta (BET) 100.0%\n");
  EXPECT_EQ(r.err, "sorn: " + locked + ": Permission denied\n");
}

TEST(SornHostile, NamesVanishingDuringAWalkAreReportedOnceAndTheRestIdentified) {
  REQUIRE_BINARY(kSorn);
  TempDir dir;
  const std::string pack = dir.Write("p.SRN", TwoDefinitionPack());
  const std::string tree = dir.File("tree");
  // Folders k0..k9 stay; v0..v29 and the odd files of the k folders go
  // while sorn walks and reads.
  std::vector<std::string> kept, doomed_files, doomed_folders;
  for (int f = 0; f < 40; ++f) {
    const bool doomed_folder = f >= 10;
    const std::string folder = tree + "/" + (doomed_folder ? "v" : "k") + std::to_string(f);
    fs::create_directories(folder);
    if (doomed_folder) doomed_folders.push_back(folder);
    for (int i = 0; i < 100; ++i) {
      const std::string path = folder + "/f" + std::to_string(1000 + i);
      std::ofstream(path) << "ALPHA";
      if (doomed_folder) continue;
      (i % 2 ? doomed_files : kept).push_back(path);
    }
  }
  std::atomic<bool> started{false};
  std::thread remover([&] {
    while (!started) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (size_t i = 0; i < doomed_folders.size() || i < doomed_files.size(); ++i) {
      std::error_code ec;
      if (i < doomed_folders.size()) fs::remove_all(doomed_folders[i], ec);
      if (i < doomed_files.size()) fs::remove(doomed_files[i], ec);
    }
  });
  started = true;
  const ProgramRun r = RunProgram(kSorn, {"--pack", pack, "-j", "4", "-r", tree});
  remover.join();

  EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status << "\n" << r.err;
  std::multiset<std::string> identified;
  for (const std::string& line : Lines(r.out)) {
    const size_t cut = line.rfind(": ");
    ASSERT_NE(cut, std::string::npos) << line;
    EXPECT_EQ(line.substr(cut), ": Alpha (ALP) 100.0%") << line;
    identified.insert(line.substr(0, cut));
  }
  std::multiset<std::string> failed;
  for (const std::string& line : Lines(r.err)) {
    const std::string gone = ": No such file or directory";
    ASSERT_TRUE(line.rfind("sorn: " + tree + "/", 0) == 0 && line.size() > gone.size() &&
                line.compare(line.size() - gone.size(), gone.size(), gone) == 0)
        << line;
    failed.insert(line.substr(6, line.size() - 6 - gone.size()));
  }
  // What never went is identified exactly once; what went, at most once.
  for (const std::string& path : kept) {
    EXPECT_EQ(identified.count(path), 1u) << path;
    EXPECT_EQ(failed.count(path), 0u) << path;
  }
  for (const std::string& path : doomed_files)
    EXPECT_LE(identified.count(path) + failed.count(path), 1u);
  std::printf("[ walk ] %zu identified, %zu reported gone\n", identified.size(), failed.size());
}

// --- sorn-pack -------------------------------------------------------------------

struct BadSource {
  const char* name;
  std::string text;
  std::string where;  // "LINE:COLUMN" of the first error
};

std::vector<BadSource> BadSources() {
  const std::string def = "[[def]]\ntype = \"T\"\next = \"T\"\n";
  return {
      {"TomlSyntax", def + "patterns = [ { offset = 0, hex = \"41\" }\n", "4:41"},
      {"BadHexDigit", def + "patterns = [ { offset = 0, hex = \"4G\" } ]\n", "4:36"},
      {"OffsetTooLarge", def + "patterns = [ { offset = 40000, hex = \"41\" } ]\n", "4:14"},
      {"LowerCaseHexString",
       def + "patterns = [ { offset = 0, hex = \"41\" } ]\nstrings = [ { hex = \"61\" } ]\n",
       "5:21"},
      {"NotUtf8", def + "patterns = [ { offset = 0, text = \"\xff\xfe\" } ]\n", "4:"},
      {"AccentedLetterAtALineStart", def + "\xc3\xa9 = 1\n", "4:1"},
      {"PrivateUsePlane16", def + "remark = \"\xf4\x80\x80\x80\"\n", "4:11"},
      {"NoPatterns", def, "1:1"},
      {"FieldTooLong",
       "[[def]]\ntype = \"" + std::string(40000, 'x') + "\"\next = \"T\"\n" +
           "patterns = [ { offset = 0, hex = \"41\" } ]\n",
       "2:8"},
  };
}

class SornPackBuildHostile : public ::testing::TestWithParam<BadSource> {};

TEST_P(SornPackBuildHostile, ErrorHasAPlaceAndNothingIsWritten) {
  REQUIRE_BINARY(kSornPack);
  const BadSource& bad = GetParam();
  TempDir dir;
  const std::string src = dir.Write("bad.toml", bad.text);
  // No output before: none after.
  const std::string fresh = dir.File("fresh.SRN");
  const ProgramRun first = RunProgram(kSornPack, {"build", src, "-o", fresh});
  EXPECT_EQ(first.status, 1) << first.err;
  EXPECT_NE(first.err.find(src + ":" + bad.where), std::string::npos) << first.err;
  EXPECT_NE(first.err.find(": error: "), std::string::npos) << first.err;
  EXPECT_NE(first.err.find("fresh.SRN not written"), std::string::npos) << first.err;
  EXPECT_FALSE(fs::exists(fresh));
  // An existing pack: untouched, the same file with the same bytes.
  const std::string old_pack = TwoDefinitionPack();
  const std::string existing = dir.Write("existing.SRN", old_pack);
  struct stat before, after;
  ASSERT_EQ(::stat(existing.c_str(), &before), 0);
  const ProgramRun second = RunProgram(kSornPack, {"build", src, "-o", existing});
  EXPECT_EQ(second.status, 1);
  ASSERT_EQ(::stat(existing.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(Slurp(existing), old_pack);
  EXPECT_EQ(FilesIn(dir.path()), (std::set<std::string>{"bad.toml", "existing.SRN"}));
}

INSTANTIATE_TEST_SUITE_P(Hostile, SornPackBuildHostile, ::testing::ValuesIn(BadSources()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SornPackAtomic, OutputThatCannotBeWrittenLeavesNothing) {
  REQUIRE_BINARY(kSornPack);
  TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  const std::string src = dir.Write(
      "good.toml",
      "[[def]]\ntype = \"T\"\next = \"T\"\npatterns = [ { offset = 0, hex = \"41\" } ]\n");
  fs::create_directory(dir.File("folder"));
  fs::create_directory(dir.File("locked"));
  const std::string locked_pack = dir.Write("locked/old.SRN", "old");
  ::chmod(dir.File("locked").c_str(), 0555);
  ::chmod(src.c_str(), 0644);
  struct Row {
    const char* name;
    std::string output;
    int uid;
  };
  const Row rows[] = {
      {"missing folder", dir.File("none/out.SRN"), -1},
      {"output is a folder", dir.File("folder"), -1},
      {"folder without write access", locked_pack, kNobody},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.uid >= 0 && !CanRunAs(kSornPack, row.uid)) {
      std::cout << "[ SKIPPED ] " << row.name << ": nobody cannot run " << kSornPack << "\n";
      continue;
    }
    const ProgramRun r = RunProgram(kSornPack, {"build", src, "-o", row.output}, "", 120, row.uid);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("sorn-pack: "), std::string::npos);
  }
  EXPECT_EQ(FilesIn(dir.path()), (std::set<std::string>{"folder", "good.toml", "locked"}));
  EXPECT_TRUE(FilesIn(dir.File("folder")).empty());
  EXPECT_EQ(FilesIn(dir.File("locked")), std::set<std::string>{"old.SRN"});
  EXPECT_EQ(Slurp(locked_pack), "old");
  ::chmod(dir.File("locked").c_str(), 0755);
}

// A reader of the output sees the old pack or the new one, whole, never a
// part: build and dump replace the file only by a complete one.
TEST(SornPackAtomic, ReadersNeverSeeAPartialPack) {
  REQUIRE_BINARY(kSornPack);
  TempDir dir;
  std::string big, small;
  for (int i = 0; i < 3000; ++i) {
    big += "[[def]]\ntype = \"Type number " + std::to_string(i) +
           " with a long name\"\next = \"E\"\n"
           "patterns = [ { offset = 0, hex = \"41 42 43 44 45 46 47 48\" } ]\n"
           "strings = [ { text = \"some string to find " +
           std::to_string(i) + "\" } ]\n";
  }
  small = "[[def]]\ntype = \"Small\"\next = \"S\"\npatterns = [ { offset = 0, hex = \"41\" } ]\n";
  const std::string big_src = dir.Write("big.toml", big),
                    small_src = dir.Write("small.toml", small);
  const std::string out = dir.File("out.SRN");
  ASSERT_EQ(RunProgram(kSornPack, {"build", big_src, "-o", out}).status, 0);
  const std::string big_pack = Slurp(out);
  ASSERT_EQ(RunProgram(kSornPack, {"build", small_src, "-o", out}).status, 0);
  const std::string small_pack = Slurp(out);
  ASSERT_GT(big_pack.size(), 200000u);

  std::atomic<bool> done{false};
  std::atomic<int> reads{0}, torn{0};
  std::thread reader([&] {
    while (!done) {
      const std::string now = Slurp(out);
      if (now != big_pack && now != small_pack) ++torn;
      ++reads;
    }
  });
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(RunProgram(kSornPack, {"build", i % 2 ? small_src : big_src, "-o", out}).status, 0);
  }
  done = true;
  reader.join();
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  EXPECT_GT(reads, 20);
  // dump -o likewise: one of the whole texts.
  const ProgramRun dumped = RunProgram(kSornPack, {"dump", out});
  ASSERT_EQ(dumped.status, 0);
  const std::string text = dir.File("out.toml");
  ASSERT_EQ(RunProgram(kSornPack, {"dump", out, "-o", text}).status, 0);
  EXPECT_EQ(Slurp(text), dumped.out);
  const ProgramRun unreadable =
      RunProgram(kSornPack, {"dump", dir.File("missing.SRN"), "-o", text});
  EXPECT_EQ(unreadable.status, 2);
  EXPECT_EQ(Slurp(text), dumped.out);
  EXPECT_EQ(FilesIn(dir.path()),
            (std::set<std::string>{"big.toml", "out.SRN", "out.toml", "small.toml"}));
}

}  // namespace
}  // namespace sorn::hostile
