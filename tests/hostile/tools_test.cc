// The built tools given broken inputs: sorn with a broken pack, an
// unreadable file in a list and names that vanish during a walk; sorn-pack
// build with malformed sources, and its atomic output. A case whose binary
// was not built is skipped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>

#include "child.h"
#include "pack/pack_reader.h"
#include "support/test_support.h"

namespace sorn::hostile {
namespace {

namespace fs = std::filesystem;
using testing::Def;
using testing::TempDir;

const std::string kSorn = SORN_BINARY;
const std::string kSornPack = SORN_PACK_BINARY;
constexpr int kNobody = 65534;

// A sanitizer maps terabytes of shadow memory at start-up, which a data
// limit refuses: under one, the cases run uncapped (the sanitizer watches
// their memory instead) and only the plain build checks the caps.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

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
// sorn runs over it with --pack-only: its two-byte patterns are weak
// evidence, which the text layer overrules for the text files used here.
std::string TwoDefinitionPack() {
  return testing::Pack({Def("Alpha", "ALP").Pattern(0, "AL"), Def("Beta", "BET").Pattern(0, "BE")});
}

// --- sorn ----------------------------------------------------------------------

// A pack in a folder (-d, as the library joins it) is read as far as it
// goes, with a warning that says how it is damaged; bytes that are no pack
// at all are a usage error, before any file is read.
TEST(SornHostile, BrokenPackInAFolderIsReadAsFarAsItGoes) {
  REQUIRE_BINARY(kSorn);
  TempDir dir;
  const std::string alpha = dir.Write("a.alp", "ALPHA");
  const std::string beta = dir.Write("b.bet", "BETA");
  const std::string good = TwoDefinitionPack();
  const std::string no_defs = "sorn: warning: the pack holds no definitions\n";
  const std::string damaged = "sorn: warning: the pack is damaged, read as far as it goes: ";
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
      {"header only", good.substr(0, 32), alpha + ": unknown\n" + beta + ": unknown\n",
       damaged + "the definitions area is cut short (0 of the 119 bytes the header declares)\n"},
      {"no definitions", testing::Pack({}), alpha + ": unknown\n" + beta + ": unknown\n", no_defs},
      // The second type name loses its last byte, and the extension field.
      {"cut in the second definition", good.substr(0, good.size() - 10),
       alpha + ": Alpha (ALP) 100.0%\n" + beta + ": Bet 100.0%\n",
       damaged + "the definitions area is cut short (109 of the 119 bytes the header declares)\n"},
      {"count -1", testing::RawPack(-1, good.substr(32)),
       alpha + ": unknown\n" + beta + ": unknown\n",
       damaged + "the header declares a negative count or area length\n"},
      {"count 2147483647", testing::RawPack(INT32_MAX, good.substr(32)),
       alpha + ": Alpha (ALP) 100.0%\n" + beta + ": Beta (BET) 100.0%\n",
       damaged + "holds 2 of the 2147483647 definitions it declares\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string folder = dir.File(row.name);
    fs::create_directory(folder);
    std::ofstream(folder + "/" + kPackFileName, std::ios::binary) << row.pack;
    const ProgramRun r = RunProgram(kSorn, {"--pack-only", "-d", folder, "-j", "2", alpha, beta});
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
  const ProgramRun r =
      RunProgram(kSorn, {"--pack-only", "--pack", pack, "-j", "3", "-f", list}, "", 120, uid);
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
  const ProgramRun r = RunProgram(kSorn, {"--pack-only", "--pack", pack, "-j", "4", "-r", tree});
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

// A row is shown by its name wherever GoogleTest prints the parameter (the
// test list, and so every line of CTest's output), not as a byte dump.
void PrintTo(const BadSource& row, std::ostream* os) { *os << row.name; }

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

// --- one hostile input each, with the bound it must keep ----------------------

// A case runs `script` under /bin/sh with the tools' paths in $SORN and
// $SORN_PACK and its data capped (in KiB): the tool must end with
// `status`, say `err` on standard error, and write `out_lines` lines. The
// watchdog of RunProgram bounds the time; no case comes near it.
struct ShellCase {
  const char* name;
  std::string script;
  int status;
  std::string err;      // a part of standard error ("" for none at all)
  long out_lines = -1;  // -1: not checked
  long limit_kib = 512L * 1024;
  bool cap_decides = false;  // the answer is the cap's refusal itself
};

ProgramRun RunShell(const ShellCase& c, const TempDir& dir) {
  // The data limit counts what a process writes into (its heap, its
  // threads' stacks), not the address space that threads reserve.
  const std::string cap = kSanitized ? "" : "ulimit -d " + std::to_string(c.limit_kib) + "; ";
  const std::string script = cap + "cd '" + dir.path() + "'; SORN='" + kSorn + "'; SORN_PACK='" +
                             kSornPack + "'; " + c.script;
  return RunProgram("/bin/sh", {"-c", script}, "", 300);
}

void ExpectCase(const ShellCase& c, const ProgramRun& r) {
  SCOPED_TRACE(c.name);
  EXPECT_EQ(r.status, c.status) << r.err.substr(0, 2000);
  if (c.err.empty()) {
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err.substr(0, 2000);
  }
  if (c.out_lines >= 0) {
    EXPECT_EQ(static_cast<long>(Lines(r.out).size()), c.out_lines) << r.out.substr(0, 2000);
  }
}

TEST(SornHostile, OneHostileInputEachEndsInItsBound) {
  REQUIRE_BINARY(kSorn);
  TempDir dir;
  dir.Write("ok.alp", "ALPHA");
  dir.Write("p.SRN", TwoDefinitionPack());
  // A graph of folders, each with two links to the next: 2^20 paths through
  // 21 folders. Followed, each folder is walked once.
  for (int i = 0; i <= 20; ++i) {
    fs::create_directories(dir.File("g/" + std::to_string(i)));
    dir.Write("g/" + std::to_string(i) + "/f", "BETA");
    if (i > 0) {
      for (const char* l : {"a", "b"}) {
        fs::create_directory_symlink("../" + std::to_string(i),
                                     dir.File("g/" + std::to_string(i - 1) + "/" + l));
      }
    }
  }
  // Packs that cannot be used: a folder, a link to a device, a pipe, one
  // that declares more than a pack may hold; and a good pack followed by
  // gigabytes that no reader needs.
  fs::create_directories(dir.File("as-folder/SornDefs.SRN"));
  fs::create_directory(dir.File("as-device"));
  fs::create_symlink("/dev/zero", dir.File("as-device/SornDefs.SRN"));
  fs::create_directory(dir.File("as-pipe"));
  ASSERT_EQ(::mkfifo(dir.File("as-pipe/SornDefs.SRN").c_str(), 0600), 0);
  {
    std::string header = TwoDefinitionPack().substr(0, 32);
    for (int i = 0; i < 4; ++i)
      header[28 + i] = static_cast<char>(0x7F * (i == 3) + 0xFF * (i < 3));
    fs::create_directory(dir.File("huge"));
    dir.WriteSparse("huge/SornDefs.SRN", uint64_t{3} << 30, {{0, header}});
    dir.WriteSparse("sparse.SRN", uint64_t{3} << 30, {{0, TwoDefinitionPack()}});
  }
  const std::string not_a_pack = "not a definitions pack";
  const ShellCase cases[] = {
      {"a name that never ends in a list",
       "head -c 20000000 /dev/zero | tr '\\0' a | $SORN -q --pack p.SRN -f -", 1,
       "name longer than 4096 bytes", 0},
      {"a list of nothing but separators",
       "head -c 50000000 /dev/zero | $SORN -q --pack p.SRN -0 -f -", 0, "", 0},
      {"a million names of missing files",
       "yes nothing 2>/dev/null | head -n 1000000 | $SORN -q --pack p.SRN -f - 2>&1 >/dev/null | "
       "wc -l",
       0, "", 1},
      {"a graph of links, followed", "$SORN -q --pack p.SRN -r -L g/0", 0, "", 21 + 20},
      {"the pack is a folder", "$SORN -d as-folder ok.alp", 2, "is a folder", 0},
      {"the pack is a link to a device", "$SORN -d as-device ok.alp", 2, not_a_pack, 0},
      {"the pack is a named pipe", "$SORN -d as-pipe ok.alp", 2, not_a_pack, 0},
      {"the pack declares an area over the limit", "$SORN -d huge ok.alp", 2,
       "declares a definitions area of 2147483647 bytes, more than the 268435456 taken", 0},
      // Read as far as its header declares, not its 3 GiB.
      {"a pack followed by 3 GiB", "$SORN --pack-only --pack sparse.SRN ok.alp", 0, "", 1,
       64L * 1024},
      {"a pack followed by 3 GiB, added", "$SORN --pack-add sparse.SRN ok.alp", 0, "", 1,
       64L * 1024},
      {"standard output is full", "$SORN -q --pack p.SRN -r g > /dev/full", 4,
       "sorn: standard output: No space left on device"},
  };
  for (const ShellCase& c : cases) {
    if (kSanitized && c.cap_decides) {
      std::cout << "[   INFO   ] under a sanitizer, uncapped: \"" << c.name << "\" is left out\n";
      continue;
    }
    ExpectCase(c, RunShell(c, dir));
  }
}

TEST(SornPackHostile, OneHostileInputEachEndsInItsBound) {
  REQUIRE_BINARY(kSornPack);
  TempDir dir;
  dir.Write("ok.toml",
            "[[def]]\ntype = \"T\"\next = \"T\"\npatterns = [ { offset = 0, hex = \"41\" } ]\n");
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
  dir.WriteSparse("sparse.SRN", uint64_t{3} << 30, {{0, TwoDefinitionPack()}});
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8);
  dir.WriteSparse("a.png", 1 << 20, {{0, png}});
  dir.WriteSparse("b.png", 1 << 20, {{0, png}});
  dir.WriteSparse("huge-a.png", uint64_t{5} << 30, {{0, png + "IHDR"}});
  dir.WriteSparse("huge-b.png", uint64_t{5} << 30, {{0, png + "IHDR"}});
  const ShellCase cases[] = {
      {"dump of a device", "$SORN_PACK dump /dev/zero", 2, "is a character device", 0},
      {"check of a device", "$SORN_PACK check /dev/zero", 2, "is a character device", 0},
      {"formats of a device", "$SORN_PACK formats /dev/zero", 1, "is a character device", 0},
      {"build of a device", "$SORN_PACK build /dev/urandom -o out.SRN", 1, "is a character device",
       0},
      {"check of a named pipe", "$SORN_PACK check pipe", 2, "is a named pipe", 0},
      {"dump of a named pipe", "$SORN_PACK dump pipe", 2, "is a named pipe", 0},
      // Only the header and the definitions area are read: bytes after it
      // are reported, never held.
      {"check of a 3 GiB pack", "$SORN_PACK check sparse.SRN", 1, "", 1, 256L * 1024},
      {"a type of 40,000 characters",
       "$SORN_PACK learn a.png b.png --ext E --type $(head -c 40000 /dev/zero | tr '\\0' x)", 2,
       "--type: 40000 bytes, longer than the 32767"},
      {"samples that are one signature and 1 MiB of zeros",
       "$SORN_PACK learn a.png b.png --type P --ext P", 0, "", -1},
      {"samples of 5 GiB", "$SORN_PACK learn huge-a.png huge-b.png --type P --ext P", 0, "", -1},
      {"samples that share nothing",
       "head -c 300 /dev/urandom > r1; head -c 300 /dev/urandom > r2; "
       "$SORN_PACK learn r1 r2 --type R --ext R",
       2, "share too little to tell their type", 0},
      {"standard output is full", "$SORN_PACK dump sparse.SRN > /dev/full", 2,
       "sorn-pack: standard output: No space left on device"},
  };
  for (const ShellCase& c : cases) ExpectCase(c, RunShell(c, dir));
}

// -o replaces a regular file, or makes one; nothing else. Through a link it
// writes the file the link names, and a file keeps its mode.
TEST(SornPackHostile, OutputReplacesOnlyARegularFile) {
  REQUIRE_BINARY(kSornPack);
  TempDir dir;
  const std::string src = dir.Write(
      "ok.toml",
      "[[def]]\ntype = \"T\"\next = \"T\"\npatterns = [ { offset = 0, hex = \"41\" } ]\n");
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::mknod(dir.File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  } else {
    std::cout << "[   INFO   ] not root: the device-node case is left out\n";
  }
  const std::string kept = dir.Write("kept.SRN", "old");
  ::chmod(kept.c_str(), 0600);
  fs::create_symlink("kept.SRN", dir.File("link"));
  fs::create_symlink("missing/deeper.SRN", dir.File("dangling"));

  for (const char* refused : {"pipe", "null"}) {
    if (std::string(refused) == "null" && !root) continue;
    SCOPED_TRACE(refused);
    const ProgramRun r = RunProgram(kSornPack, {"build", src, "-o", dir.File(refused)});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("not a regular file; it is not replaced"), std::string::npos) << r.err;
    struct stat st;
    ASSERT_EQ(::lstat(dir.File(refused).c_str(), &st), 0);
    EXPECT_FALSE(S_ISREG(st.st_mode));
  }
  ASSERT_EQ(RunProgram(kSornPack, {"build", src, "-o", dir.File("link")}).status, 0);
  struct stat st;
  ASSERT_EQ(::lstat(dir.File("link").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));  // the link stays a link
  ASSERT_EQ(::stat(kept.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);  // the file it names keeps its mode
  EXPECT_EQ(Slurp(kept).substr(0, 4), "RIFF");
  const ProgramRun dangling = RunProgram(kSornPack, {"build", src, "-o", dir.File("dangling")});
  EXPECT_EQ(dangling.status, 2);  // its folder does not exist
  EXPECT_NE(dangling.err.find(dir.File("dangling")), std::string::npos) << dangling.err;
}

// sorn -Z over hostile archives (tests/hostile/archive_fixtures.py makes
// them, a few KiB each on disk): each run ends within the caps and the
// data limit, its records saying what stopped the walk, and nothing is
// written beside the archives.
TEST(SornHostile, ArchivesEndWithinTheirCapsAndWriteNothing) {
  REQUIRE_BINARY(kSorn);
  TempDir dir;
  const ProgramRun made = RunProgram("/bin/sh", {"-c", "cd '" + dir.path() +
                                                           "' && /usr/bin/python3 '" SORN_SOURCE_DIR
                                                           "/tests/hostile/archive_fixtures.py'"});
  ASSERT_EQ(made.status, 0) << made.err;
  struct Row {
    const char* name;
    const char* args;
    int status;
    std::vector<std::string> out;  // parts of standard output, in order
  };
  const Row rows[] = {
      {"42-style nesting, three levels opened",
       "bomb.zip",
       0,
       {"\"inside\":[\"bomb.zip\",\"2-0.zip\",\"1-0.zip\"]", "\"members\":{\"count\":4368,"}},
      {"42-style nesting unfolded to the bytes cap",
       "--inside-depth 4 --inside-bytes 268435456 bomb.zip",
       0,
       {"\"cut\":true", "\"stopped\":\"the bytes cap (268435456)\""}},
      {"one member under twenty thousand entries",
       "--inside-members 100 overlap.zip",
       0,
       {"\"file\":\"overlap.zip\""}},
      {"a directory claiming a billion entries",
       "billion.zip",
       0,
       {"\"file\":\"c.txt\"", "\"members\":{\"count\":3,"}},
      {"names that climb out, are absolute or hold NUL",
       "names.zip",
       0,
       {"\"file\":\"../../etc/passwd\",\"inside\":[\"names.zip\"]", "\"file\":\"/abs/name\"",
        "\"file\":\"nul\""}},
      {"a 10 GiB sparse member",
       "--inside-bytes 67108864 sparse.tar",
       0,
       {"\"member_size\":10737418240,\"size\":67108864", "\"cut\":true",
        "\"stopped\":\"the bytes cap (67108864)\""}},
      {"an encrypted member, reported and not read",
       "encrypted.zip",
       0,
       {"\"file\":\"secret.pdf\",\"inside\":[\"encrypted.zip\"],\"status\":\"encrypted\"",
        "\"file\":\"plain.txt\"", "\"members\":{\"count\":2,"}},
      {"a 7z header claiming huge sizes", "huge.7z", 0, {"\"stopped\":\"damaged: "}},
      {"a truncated compressed tar",
       "truncated.tar.gz",
       1,
       {"\"status\":\"error\",\"member_size\":10000,\"detail\":\"truncated gzip input\"",
        "\"stopped\":\"damaged: "}},
      {"an archive inside itself",
       "self.zip",
       0,
       {"\"inside\":[\"self.zip\",\"self.zip\",\"self.zip\"]", "\"members\":{\"count\":3,"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Within 256 MiB of data whatever the archive; the folder's listing is
    // the same after.
    const std::string cap = kSanitized ? "" : "ulimit -d 262144; ";
    const ProgramRun r = RunProgram(
        "/bin/sh",
        {"-c", cap + "cd '" + dir.path() + "' && before=$(ls -A | cksum) && '" + kSorn +
                   "' -Z --json " + row.args + " && test \"$before\" = \"$(ls -A | cksum)\""},
        "", 120);
    EXPECT_EQ(r.status, row.status) << r.err.substr(0, 2000);
    size_t at = 0;
    for (const std::string& part : row.out) {
      const size_t found = r.out.find(part, at);
      EXPECT_NE(found, std::string::npos)
          << part << "\n"
          << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
      if (found != std::string::npos) at = found;
    }
  }
}

}  // namespace
}  // namespace sorn::hostile
