// The sorn-pack command line: exit statuses, atomic output, folder inputs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/test_support.h"

namespace {

using sorn::testing::TempDir;

struct Outcome {
  // The exit status, or -1 if the command did not exit normally, for instance when a signal ended
  // it.
  int status;
  std::string out;
  std::string err;
};

// Reads in binary so that packs compare byte for byte. A file that can't be opened gives an empty
// string, not a failure.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the tool through the shell with both output streams sent to files in dir. The arguments go
// in as they are, so callers put single quotes around paths, and a path must not hold a single
// quote itself.
Outcome SornPack(const TempDir& dir, const std::string& args) {
  const std::string out = dir.File("stdout"), err = dir.File("stderr");
  const std::string command = "'" SORN_PACK_EXE "' " + args + " >'" + out + "' 2>'" + err + "'";
  const int raw = std::system(command.c_str());
  Outcome r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
  // The capture files go away after they are read, because
  // FailedBuildLeavesTheOldOutputAndNoTemporaryFile counts the files left in this folder.
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

constexpr char kGood[] =
    "[[def]]\ntype = \"Text\"\next = \"TXT\"\nmime = \"text/x-t\"\n"
    "patterns = [ { offset = 0, text = \"AB\" } ]\n";

// The source fails on an odd number of hex digits after the output file already exists, so the
// test sees whether a failed build touches it.
TEST(CliTest, FailedBuildLeavesTheOldOutputAndNoTemporaryFile) {
  TempDir dir;
  const std::string src =
      dir.Write("bad.toml",
                "[[def]]\ntype = \"T\"\next = \"T\"\npatterns = [ { offset = 0, hex = \"4\" } ]\n");
  const std::string out = dir.Write("out.srn", "old");
  const Outcome r = SornPack(dir, "build '" + src + "' -o '" + out + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("bad.toml:4:35: error: pattern hex: odd number of hex digits"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(Slurp(out), "old");
  // A temporary file left behind by the build would make this 3.
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    files += e.is_regular_file();
  EXPECT_EQ(files, 2u);  // bad.toml and out.srn
}

TEST(CliTest, BuildCheckDumpAndFormatsOnAFolder) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("src"));
  // Name order: a.toml's definition comes first.
  dir.Write(
      "src/b.toml",
      "[[def]]\ntype = \"Second\"\next = \"B\"\npatterns = [ { offset = 0, text = \"B\" } ]\n");
  // Written after b.toml, so creation order and name order differ and the order seen in the dump
  // must come from the names.
  dir.Write("src/a.toml", kGood);
  // Has no .toml ending, so the build must pass over it; its text would not parse.
  dir.Write("src/notes.txt", "not a source");
  const std::string pack = dir.File("out.srn");
  // An existing output must be replaced when the build succeeds, the counterpart of the failed
  // build above.
  dir.Write("out.srn", "old");
  Outcome r = SornPack(dir, "build '" + dir.File("src") + "' -o '" + pack + "'");
  ASSERT_EQ(r.status, 0) << r.err;

  r = SornPack(dir, "check '" + pack + "'");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, pack + ": 2 definitions, no findings\n");  // a clean pack says so

  r = SornPack(dir, "dump '" + pack + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_LT(r.out.find("type = \"Text\""), r.out.find("type = \"Second\""));
  dir.Write("dumped.toml", r.out);
  r = SornPack(dir, "build '" + dir.File("dumped.toml") + "' -o '" + dir.File("again.srn") + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  // Dump and build are inverse to each other here: the pack made from the dumped text equals the
  // first one in every byte, so neither order nor fields got lost.
  EXPECT_EQ(Slurp(dir.File("again.srn")), Slurp(pack));

  r = SornPack(dir, "formats --markdown '" + pack + "'");
  EXPECT_EQ(r.status, 0);
  // Absent fields keep their place as empty cells, so each row has the same four columns.
  EXPECT_EQ(
      r.out,
      "| Type | Extension | MIME type | PRONOM |\n|---|---|---|---|\n| Text | TXT | text/x-t |  "
      "|\n| Second | B |  |  |\n");
  // The command takes a source folder as well as a pack. Its plain form has no heading and parts
  // the fields with tabs, including those for empty values at the end.
  r = SornPack(dir, "formats '" + dir.File("src") + "'");
  EXPECT_EQ(r.out, "Text\tTXT\ttext/x-t\t\nSecond\tB\t\t\n");
}

TEST(CliTest, CheckExitsOneWithFindingsAndTwoForNoFile) {
  TempDir dir;
  const std::string src = dir.Write("a.toml", kGood);
  const std::string pack = dir.File("p.srn");
  ASSERT_EQ(SornPack(dir, "build '" + src + "' -o '" + pack + "'").status, 0);
  // The old content is read in full before Write replaces the file. The added zero lies outside
  // the definitions area, which makes exactly one finding.
  dir.Write("p.srn", Slurp(pack) + std::string(1, '\0'));
  const Outcome r = SornPack(dir, "check '" + pack + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "pack: 1 byte after the definitions area\n");
  // Status 2 keeps a file that can't be read apart from a pack that has findings, which is status
  // 1.
  EXPECT_EQ(SornPack(dir, "check '" + dir.File("none.srn") + "'").status, 2);
}

TEST(CliTest, LearnPrintsASourceThatBuilds) {
  TempDir dir;
  // The two samples share their first 7 bytes, "MAGIC", 01 and a space, and differ at the next
  // one, f against s. That shared start is the pattern expected below.
  const std::string a = dir.Write("a.bin", "MAGIC\x01 first sample, TRAILER-MARK");
  const std::string b = dir.Write("b.bin", "MAGIC\x01 second one... TRAILER-MARK!");
  const std::string c = dir.Write("c.bin", "OTHER\x01 counter");
  Outcome r = SornPack(
      dir, "learn '" + a + "' '" + b + "' --type 'Magic file' --ext MAG --not '" + c + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("{ offset = 0, text = 'MAGIC\\x01 ' }"), std::string::npos) << r.out;
  // This note is in the same output that is then built, so it must take a form that the source
  // parser ignores.
  EXPECT_NE(r.out.find("counter-sample " + c + ": not matched"), std::string::npos) << r.out;
  dir.Write("learned.toml", r.out);
  r = SornPack(dir, "build '" + dir.File("learned.toml") + "' -o '" + dir.File("l.srn") + "'");
  EXPECT_EQ(r.status, 0) << r.err;

  // A sample given as its own counter-sample must match what is learned from it, which makes the
  // command fail.
  r = SornPack(dir, "learn '" + a + "' '" + b + "' --type T --ext T --not '" + a + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("matches the learned definition too"), std::string::npos) << r.err;
}

// Every usage error is exit status 2, one message on standard error and
// nothing on standard output; an unknown command is named as such.
TEST(CliTest, UsageErrorsExitWithTwo) {
  TempDir dir;
  const std::string a = dir.Write("a.bin", "MAGIC first sample");
  const std::string src = dir.Write("good.toml", kGood);
  const struct {
    std::string args;
    // An empty text is found in any string, so those cases check just the status and the two
    // streams.
    const char* says;
  } cases[] = {
      {"", "A subcommand is required"},
      {"bogus", "unknown command \"bogus\" (commands: build, check, dump, formats, learn)"},
      {"--no-such-option", ""},
      {"build", ""},
      {"build '" + src + "' --no-such-option", ""},
      {"check", ""},
      {"learn '" + a + "' --type T --ext T", ""},
      {"learn '" + a + "' '" + a + "' --ext T", "--type"},
      {"formats --nope '" + src + "'", ""},
  };
  for (const auto& c : cases) {
    const Outcome r = SornPack(dir, c.args);
    EXPECT_EQ(r.status, 2) << c.args << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_NE(r.err, "") << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
  }
}

}  // namespace
