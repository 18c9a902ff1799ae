// The identifier's inputs (name lists cut apart in place, walks, the opening
// of walked files) and the share text.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ext_check.h"
#include "host_os.h"
#include "inputs.h"
#include "names.h"
#include "pipeline.h"
#include "share_text.h"
#include "support/test_support.h"

namespace sorn::cli {
namespace {

using sorn::testing::TempDir;

// Every input of a stream, as "stdin:-", "error:NAME", "skipped:NAME" or
// the name.
std::vector<std::string> Paths(InputStream& stream) {
  std::vector<std::string> out;
  Input in;
  while (stream.Next(&in)) {
    // An input with both a skip reason and an error is shown as skipped, since the next line
    // replaces the tag.
    std::string tag = in.is_stdin ? "stdin:" : !in.error.empty() ? "error:" : "";
    if (!in.skipped.empty()) tag = "skipped:";
    out.push_back(tag + in.path);
  }
  // These hold only once Next has returned false, so each test that uses Paths also checks that
  // the stream ended in full and counted every input it gave out.
  EXPECT_TRUE(stream.complete());
  EXPECT_EQ(stream.listed(), out.size());
  return out;
}

TEST(InputStreamTest, ListsAreCutIntoNames) {
  struct Case {
    const char* what;
    std::string text;
    bool nul;
    std::vector<std::string> paths;
  };
  // One byte over the limit, the shortest name that must be refused; the last case takes a name
  // one byte shorter, which must pass.
  const std::string long_name(kMaxNameBytes + 1, 'n');
  // The NUL case passes its length, 7, because a string built from the bare literal would stop at
  // the first NUL. A refused name is reported by its first 64 bytes and "...", also when the list
  // ends without a newline, as the run of 'm' does. A dash from a list becomes "./-", so that it
  // is not taken for standard input.
  const std::vector<Case> cases = {
      {"lines", "a\nb/c\n", false, {"a", "b/c"}},
      {"no newline at the end", "a\nlast", false, {"a", "last"}},
      {"empty lines dropped", "\n\na\n\n\nb\n\n", false, {"a", "b"}},
      {"a listed dash is a file", "-\nx\n", false, {"./-", "x"}},
      {"NUL-separated, newlines kept", std::string("a\nb\0c\0\0", 7), true, {"a\nb", "c"}},
      {"empty list", "", false, {}},
      {"blanks are part of names", " a \n", false, {" a "}},
      {"a name over the limit is an error and the list goes on",
       "a\n" + long_name + "\nb\n" + std::string(200000, 'm'),
       false,
       {"a", "error:" + long_name.substr(0, 64) + "...", "b",
        "error:" + std::string(64, 'm') + "..."}},
      {"a name of exactly the limit is a name",
       std::string(kMaxNameBytes, 'k') + "\n",
       false,
       {std::string(kMaxNameBytes, 'k')}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string list = dir.Write("list", c.text);
    // The name given directly checks that a list adds to the inputs after it and does not replace
    // them.
    InputStream inputs({"first"}, {});
    std::string error;
    ASSERT_TRUE(inputs.AddList(list, c.nul, &error)) << c.what << ": " << error;
    std::vector<std::string> want = {"first"};
    want.insert(want.end(), c.paths.begin(), c.paths.end());
    EXPECT_EQ(Paths(inputs), want) << c.what;
  }
}

TEST(InputStreamTest, NamesThenListsInOrder) {
  TempDir dir;
  // Here the dash is given as an argument, not in a list, so it does mean standard input and keeps
  // its place between x and y.
  InputStream inputs({"x", "-", "y"}, {});
  std::string error;
  ASSERT_TRUE(inputs.AddList(dir.Write("l1", "a\nb\n"), false, &error));
  ASSERT_TRUE(inputs.AddList(dir.Write("l2", "c\n"), false, &error));
  EXPECT_EQ(Paths(inputs), (std::vector<std::string>{"x", "stdin:-", "y", "a", "b", "c"}));
}

TEST(InputStreamTest, AListThatCannotBeOpenedIsRefused) {
  TempDir dir;
  InputStream inputs({}, {});
  std::string error;
  EXPECT_FALSE(inputs.AddList(dir.File("missing"), false, &error));
  EXPECT_FALSE(error.empty());
  // A folder can be opened for reading on POSIX systems, so a successful open alone would not show
  // that it is no list. `error` still holds the text of the call before, and the check below
  // proves it was replaced.
  EXPECT_FALSE(inputs.AddList(dir.path(), false, &error));  // a folder
  EXPECT_EQ(error, "is a folder");
}

TEST(InputStreamTest, WalkFindsEntriesInNameOrder) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.File("sub").c_str(), 0755), 0);
  // "b" is created before "a", so that creation order cannot pass for name order.
  dir.Write("b", "x");
  dir.Write("a", "x");
  dir.Write("sub/c", "x");
  // The two options are walking into folders and following links; here links are not followed.
  InputStream inputs({dir.path()}, {true, false});
  Input in;
  std::vector<std::string> paths;
  while (inputs.Next(&in)) {
    // Only inputs given by the caller count as named, not those that a walk finds.
    EXPECT_FALSE(in.named);
    paths.push_back(in.path);
  }
  EXPECT_EQ(paths,
            (std::vector<std::string>{dir.File("a"), dir.File("b"), dir.File("sub") + "/c"}));
}

TEST(InputStreamTest, FollowingLinksWalksEachFolderOnce) {
  // Folders d0..d9, each with two links to the next and a file: without a
  // record of what was walked, following links would walk 2^10 paths.
  TempDir dir;
  for (int i = 0; i < 10; ++i) {
    const std::string d = dir.File("d" + std::to_string(i));
    ASSERT_EQ(::mkdir(d.c_str(), 0755), 0);
    dir.Write("d" + std::to_string(i) + "/f", "x");
  }
  // The last folder, d9, gets no links, so the chain ends there. A relative target is resolved
  // from the folder that holds the link, hence the "../".
  for (int i = 0; i + 1 < 10; ++i) {
    for (const char* link : {"/l1", "/l2"}) {
      const std::string to = "../d" + std::to_string(i + 1);
      ASSERT_EQ(::symlink(to.c_str(), (dir.File("d" + std::to_string(i)) + link).c_str()), 0);
    }
  }
  InputStream inputs({dir.File("d0")}, {true, true});
  size_t files = 0, again = 0, total = 0;
  Input in;
  while (inputs.Next(&in)) {
    ++total;
    // Files are counted by the end of their path because d1 to d9 are reached through links, so
    // their paths run through names such as l1. The size check keeps the subtraction from wrapping
    // on a short path.
    files += in.path.size() > 2 && in.path.substr(in.path.size() - 2) == "/f";
    again += !in.skipped.empty();
  }
  EXPECT_EQ(files, 10u);  // every folder's file once
  EXPECT_EQ(again, 9u);   // the second link to each of d1..d9
  // 10 files and 9 skipped links make up the whole: a link that is walked yields no entry of its
  // own.
  EXPECT_EQ(total, 19u);
}

// A walk's files carry their folder, and are read through an opener that
// keeps one folder open at a time, as the walk found them.
TEST(InputStreamTest, WalkedFilesAreOpenedWithinTheirFolder) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.File("sub").c_str(), 0755), 0);
  // In name order the walk goes from the top folder into "sub" and back for "z", so the opener has
  // to change folder twice and return to one it has left.
  dir.Write("a", "first file");
  dir.Write("sub/b", "second file");
  dir.Write("z", "third file");
  ASSERT_EQ(::symlink("a", dir.File("link").c_str()), 0);
  for (const bool follow : {false, true}) {
    InputStream inputs({dir.path()}, {true, follow});
    host::FileOpener opener;
    Input in;
    std::vector<std::string> read;
    while (inputs.Next(&in)) {
      // The link passes by the checks below in both rounds, which is why the list of contents read
      // is the same whether links are followed or not.
      const bool link = in.path == dir.File("link");
      // A link is never opened by its name in the folder.
      EXPECT_EQ(in.name_at == 0, link) << in.path;
      if (in.name_at == 0) continue;
      // name_at is the index of the first byte of the file's name, so the part before it is the
      // folder with its slash. Zero means that there is no such split and the whole path must be
      // used.
      const std::string folder = in.path.substr(0, in.name_at);
      EXPECT_TRUE(folder == dir.path() + "/" || folder == dir.File("sub") + "/") << in.path;
      auto file = opener.OpenRegular(in.path, in.name_at);
      ASSERT_TRUE(file) << in.path;
      uint64_t size = 0;
      ASSERT_TRUE(file->Size(&size).ok());
      // `got` is not compared, but a short read would leave NULs at the end of `bytes`, and these
      // would show in the comparison of contents.
      std::string bytes(size, '\0');
      size_t got = 0;
      ASSERT_TRUE(file->ReadAt(0, bytes.data(), bytes.size(), &got).ok());
      read.push_back(bytes);
    }
    EXPECT_EQ(read, (std::vector<std::string>{"first file", "second file", "third file"}));
  }
}

// Reads of a file opened by the opener give what FileSource gives, within
// the first read's bytes, across their end and past the file's end.
TEST(FileOpenerTest, ReadsAsAFileSourceDoes) {
  TempDir dir;
  // The fixed seed gives the same file contents on every run.
  std::mt19937 random(7);
  // The sizes lie closely around 8192, with some far below and one far above, so that reads end
  // before, at and after that boundary.
  for (const size_t size : {1, 100, 2048, 8191, 8192, 8193, 70000}) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    const std::string name = "f" + std::to_string(size);
    const std::string path = dir.Write(name, bytes);
    host::FileOpener opener;
    // The same file is opened both ways: by its whole path (0), and by its name within the folder,
    // which starts at path.size() - name.size().
    for (const size_t name_at : {size_t{0}, path.size() - name.size()}) {
      auto file = opener.OpenRegular(path, name_at);
      ASSERT_TRUE(file) << path;
      FileSource::Options options;
      options.keep_open = true;
      options.report_read_errors = true;
      FileSource want(path, options);
      uint64_t got_size = 0, want_size = 0;
      ASSERT_TRUE(file->Size(&got_size).ok());
      ASSERT_TRUE(want.Size(&want_size).ok());
      EXPECT_EQ(got_size, want_size);
      // The reads overrun the end, start on the last byte, start past the end, or ask for nothing.
      // The one at 8000 for 300 bytes ends at 8300, so it crosses 8192 in the largest file and
      // lies wholly past the end of the small ones.
      const std::pair<uint64_t, size_t> reads[] = {{0, std::min<size_t>(size, 2048)},
                                                   {0, size},
                                                   {0, size + 10},
                                                   {size - 1, 5},
                                                   {8000, 300},
                                                   {size + 5, 16},
                                                   {0, 0},
                                                   {size / 2, size - size / 2}};
      for (const auto& [offset, n] : reads) {
        // The buffers start out different, 'a' against 'b'. They can compare equal only if both
        // sources write all n bytes, even where the file ends sooner, so a source that left the
        // tail untouched would fail here.
        std::string a(n, 'a'), b(n, 'b');
        size_t got_a = 0, got_b = 0;
        EXPECT_TRUE(file->ReadAt(offset, a.data(), n, &got_a).ok());
        EXPECT_TRUE(want.ReadAt(offset, b.data(), n, &got_b).ok());
        EXPECT_EQ(got_a, got_b) << size << " at " << offset << " for " << n;
        EXPECT_EQ(a, b) << size << " at " << offset << " for " << n;
      }
    }
  }
}

// Anything but a regular file with bytes is left to the longer way, which
// looks at it and says what it is.
TEST(FileOpenerTest, GivesWayToAnythingButAFileWithBytes) {
  TempDir dir;
  dir.Write("file", "bytes");
  dir.Write("empty", "");
  dir.Write("star*", "bytes");
  ASSERT_EQ(::mkdir(dir.File("sub").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("file", dir.File("link").c_str()), 0);
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so an
  // opener that waited would hang the test.
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);
  // The added 1 is for the slash between the folder and the name.
  const size_t name_at = dir.path().size() + 1;
  struct Case {
    const char* name;
    bool by_path, in_folder;  // opened by its path, by its name in the folder
  };
  const Case cases[] = {
      {"file", true, true},    {"link", true, false},  {"empty", false, false},
      {"sub", false, false},   {"fifo", false, false}, {"missing", false, false},
      {"star*", false, false},
  };
  host::FileOpener opener;
  // The link is what separates the two ways: by path it leads to "file" and opens, by name in its
  // folder it is refused. "star*" is a regular file with bytes, yet it is refused both ways
  // because of its name.
  for (const Case& c : cases) {
    EXPECT_EQ(opener.OpenRegular(dir.File(c.name), 0) != nullptr, c.by_path) << c.name;
    EXPECT_EQ(opener.OpenRegular(dir.File(c.name), name_at) != nullptr, c.in_folder) << c.name;
  }
}

// A worker of the ordered map whose items take a while that varies, so
// that batches finish out of order.
struct SlowSquare {
  int Work(int&& item) {
    // About one item in 97 is held up, so the batch holding it falls behind others. The largest
    // item, 19999, has the square 399960001, which still fits an int.
    if (item % 97 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
    return item * item;
  }
};

TEST(RunOrderedTest, OutsComeInOrderWithinTheWindow) {
  for (const size_t jobs : {1, 2, 4, 8}) {
    constexpr int kItems = 20000;
    constexpr size_t kWindow = 256;
    std::atomic<int> pulled{0}, emitted{0};
    size_t most_in_flight = 0;
    std::vector<int> outs;
    tools::RunOrdered<int, int>(
        jobs, kWindow,
        [&](int* item) {
          // Returning false ends the input; `pulled` then stays at kItems.
          if (pulled == kItems) return false;
          *item = pulled++;
          // The item just pulled is already counted, so this is the number taken but not yet
          // emitted. It would pass kWindow if the map went on pulling while a slow early item held
          // back the output. The counters are atomic, so the sum does not depend on which threads
          // make the two calls.
          most_in_flight = std::max<size_t>(most_in_flight, pulled - emitted);
          return true;
        },
        [] { return SlowSquare(); },
        [&](int&& out) {
          outs.push_back(out);
          ++emitted;
        },
        [](size_t) {}, std::chrono::milliseconds(5));
    // Stops the test on a wrong count, since the loop below indexes `outs` up to kItems.
    ASSERT_EQ(outs.size(), static_cast<size_t>(kItems)) << jobs;
    for (int i = 0; i < kItems; ++i) ASSERT_EQ(outs[static_cast<size_t>(i)], i * i) << jobs;
    EXPECT_LE(most_in_flight, kWindow) << jobs;
  }
}

// A failure anywhere ends the run with every thread joined, and is thrown
// on the calling thread.
TEST(RunOrderedTest, AFailureAnywhereIsThrownOnTheCaller) {
  struct Failing {
    // Set when the worker is the one that must fail; otherwise it passes items through unchanged.
    bool in_work;
    int Work(int&& item) {
      if (in_work && item == 500) throw std::runtime_error("work");
      return item;
    }
  };
  // Each round makes one of the four callbacks throw, and uses that callback's name as the
  // message.
  for (const std::string where : {"next", "work", "emit", "tick"}) {
    int pulled = 0;
    const auto run = [&] {
      tools::RunOrdered<int, int>(
          4, 1024,
          [&](int* item) {
            if (where == "next" && pulled == 500) throw std::runtime_error("next");
            *item = pulled++;
            // The input ends by itself after 100000 items, so a failure that got lost shows up as
            // a run that returns, not as one that never ends.
            return pulled <= 100000;
          },
          [&] { return Failing{where == "work"}; },
          [&](int&& out) {
            if (where == "emit" && out == 500) throw std::runtime_error("emit");
          },
          [&](size_t emitted) {
            // Waits until something has been emitted, so that the failure comes while the run is
            // under way.
            if (where == "tick" && emitted > 0) throw std::runtime_error("tick");
          },
          std::chrono::milliseconds(1));
    };
    try {
      run();
      ADD_FAILURE() << where << ": no failure";
    } catch (const std::runtime_error& e) {
      // The message tells which callback threw, so this also checks that the caller gets the
      // original exception and not another one.
      EXPECT_EQ(e.what(), where);
    }
  }
}

TEST(NamesTest, OneRuleShowsEveryNameAndIsUndone) {
  // An escaped byte is written as a backslash and three octal digits: 0xE9 is 3*64 + 5*8 + 1, so
  // it shows as \351. As a real backslash is doubled, the two cannot be confused when the name is
  // read back.
  const std::pair<std::string, std::string> cases[] = {
      {"plain.txt", "plain.txt"},
      {"new\nline", "new\\012line"},
      {"caf\xe9", "caf\\351"},                    // not UTF-8
      {"caf\xc3\xa9", "caf\xc3\xa9"},             // UTF-8 stands
      {"a\\b", "a\\\\b"},                         // a backslash doubles
      {"\x1b[31mred", "\\033[31mred"},            // an escape sequence
      {"x\xc2\x85y", "x\\302\\205y"},             // U+0085, a control
      {"rlo\xe2\x80\xae", "rlo\\342\\200\\256"},  // a direction override
      {"\xed\xa0\x80", "\\355\\240\\200"},        // a surrogate is not UTF-8
  };
  for (const auto& [name, shown] : cases) {
    EXPECT_EQ(EscapeName(name), shown) << shown;
    EXPECT_EQ(UnescapeName(shown), name) << shown;
  }
  // In turn: a lone backslash, too few digits, a digit that is not octal, and a backslash at the
  // end. Such text is refused whole, not passed through as it stands.
  for (const char* bad : {"\\", "\\12", "\\9ab", "x\\"})
    EXPECT_EQ(UnescapeName(bad), std::nullopt) << bad;
  // Four bytes make one full group of three and one left over, hence "=="; two bytes need a single
  // "=".
  EXPECT_EQ(Base64("caf\xe9"), "Y2Fm6Q==");
  EXPECT_EQ(Base64(""), "");
  EXPECT_EQ(Base64("ab"), "YWI=");
}

TEST(ExtensionFitsTest, AnyListedExtensionAndVersionedSharedObjects) {
  // Each entry of `exts` becomes one candidate's extension field, and a slash within it separates
  // alternatives. "b.tar.gz" fits by its last part or by "TAR.GZ", and "libz.so.1.2.13" fits SO
  // past its version numbers, whereas "notes.1.2" has no "so" before them.
  const struct {
    const char* path;
    std::vector<std::string_view> exts;
    bool fits;
  } cases[] = {
      {"a/photo.JPG", {"JPG"}, true},
      {"photo.jpeg", {"JPG/JPEG/JPE"}, true},
      {"photo.png", {"JPG/JPEG/JPE"}, false},
      {"b.tar.gz", {"GZ"}, true},
      {"b.tar.gz", {"TGZ/TAR.GZ"}, true},
      {"b.tgz", {"TGZ/TAR.GZ"}, true},
      {"libz.so.1.2.13", {"SO"}, true},
      {"libz.so.1", {"SO"}, true},
      {"libz.so", {"SO"}, true},
      {"notes.1.2", {"SO"}, false},
      {"README", {"TXT"}, true},  // a name without an extension claims nothing
      {"etc/passwd", {}, true},
      {".bashrc", {"SH"}, true},         // a leading dot is no extension
      {"notes.txt", {"", "MD"}, false},  // an empty extension field vouches for no name
  };
  for (const auto& c : cases) {
    Report r;
    for (const std::string_view ext : c.exts) {
      Candidate cand;
      cand.format.ext = ext;
      r.result.candidates.push_back(cand);
    }
    EXPECT_EQ(ExtensionFits(c.path, r), c.fits) << c.path;
  }
  Report empty;  // empty contents contradict no name
  // The one candidate has no extension set, so it is the basis kEmpty alone that makes
  // "report.pdf" fit.
  empty.result.candidates.emplace_back().basis = Candidate::Basis::kEmpty;
  EXPECT_TRUE(ExtensionFits("report.pdf", empty));
}

std::string Printed(int32_t points, int64_t total) {
  // The reference for AppendShare: a total of zero or less counts as a share of 0 instead of being
  // divided by.
  const double share = total > 0 ? 100.0 * points / static_cast<double>(total) : 0.0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f%%", share);
  return buf;
}

std::string Appended(int32_t points, int64_t total) {
  // The leading "x" checks that AppendShare appends. If it overwrote the string instead, substr(1)
  // would cut off a character of the share and the comparison would fail.
  std::string s = "x";
  AppendShare(points, total, &s);
  return s.substr(1);
}

TEST(ShareTextTest, WritesWhatPrintfWrites) {
  // Every small fraction, halfway cases (1/16 = 6.25%, 1/80 = 1.25%) among them.
  for (int64_t total = 1; total <= 700; ++total) {
    // Going 40 past the total covers shares above 100%, such as 41 of 1, which is 4100.0%.
    for (int32_t points = 0; points <= total + 40; ++points) {
      ASSERT_EQ(Appended(points, total), Printed(points, total)) << points << "/" << total;
    }
  }
  std::mt19937_64 rng(7);
  for (int i = 0; i < 200000; ++i) {
    // The remainder is at most 2147483647, the largest int32_t, so the cast keeps the value.
    const auto points = static_cast<int32_t>(rng() % 2147483648u);
    // The total is the points plus a random amount below 2^0 to 2^44, so shares run from nearly
    // nothing up to 100%. When both are 0 the total is 0, and the check below uses 1 in its place.
    const int64_t total =
        static_cast<int64_t>(points) + static_cast<int64_t>(rng() % (int64_t{1} << (rng() % 45)));
    ASSERT_EQ(Appended(points, total > 0 ? total : 1), Printed(points, total > 0 ? total : 1))
        << points << "/" << total;
  }
  // Zero and negative totals give 0.0%, and negative points keep their sign: -3 of 10 is -30.0%.
  // The largest points over 1 give 214748364700.0%, the longest text here, and 1 of 2^60 rounds
  // down to 0.0%.
  const std::pair<int32_t, int64_t> odd[] = {
      {5, 0}, {-5, 0}, {-3, 10}, {2147483647, 1}, {7, -4}, {1, int64_t{1} << 60}, {0, 9}};
  for (const auto& [points, total] : odd) {
    EXPECT_EQ(Appended(points, total), Printed(points, total)) << points << "/" << total;
  }
}

}  // namespace
}  // namespace sorn::cli
