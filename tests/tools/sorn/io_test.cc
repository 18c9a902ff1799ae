// The identifier's inputs (name lists cut apart in place) and the share
// text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "inputs.h"
#include "share_text.h"
#include "support/test_support.h"

namespace sorn::cli {
namespace {

using sorn::testing::TempDir;

std::vector<std::string> Paths(const InputList& list) {
  std::vector<std::string> out;
  for (const Input& in : list.items()) {
    // Every name is NUL-terminated where it lies: it goes to the system as is.
    EXPECT_EQ(in.path.data()[in.path.size()], '\0') << in.path;
    out.push_back((in.is_stdin ? "stdin:" : "") + std::string(in.path));
  }
  return out;
}

TEST(InputListTest, ListsAreCutIntoNames) {
  struct Case {
    const char* what;
    std::string text;
    bool nul;
    std::vector<std::string> paths;
  };
  const std::vector<Case> cases = {
      {"lines", "a\nb/c\n", false, {"a", "b/c"}},
      {"no newline at the end", "a\nlast", false, {"a", "last"}},
      {"empty lines dropped", "\n\na\n\n\nb\n\n", false, {"a", "b"}},
      {"a listed dash is a file", "-\nx\n", false, {"./-", "x"}},
      {"NUL-separated, newlines kept", std::string("a\nb\0c\0\0", 7), true, {"a\nb", "c"}},
      {"empty list", "", false, {}},
      {"blanks are part of names", " a \n", false, {" a "}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string list = dir.Write("list", c.text);
    InputList inputs;
    inputs.Add("first", {});
    std::string error;
    ASSERT_TRUE(inputs.AddList(list, c.nul, {}, &error)) << c.what << ": " << error;
    std::vector<std::string> want = {"first"};
    want.insert(want.end(), c.paths.begin(), c.paths.end());
    EXPECT_EQ(Paths(inputs), want) << c.what;
  }
}

TEST(InputListTest, NamesOfSeveralListsStayValid) {
  // Later lists and names must not move the bytes of earlier ones.
  TempDir dir;
  InputList inputs;
  std::vector<std::string> want;
  std::string error;
  for (int i = 0; i < 50; ++i) {
    std::string text;
    for (int j = 0; j < 40; ++j) {
      const std::string name = "f" + std::to_string(i) + "-" + std::to_string(j);
      text += name + "\n";
      want.push_back(name);
    }
    ASSERT_TRUE(inputs.AddList(dir.Write("list" + std::to_string(i), text), false, {}, &error));
    inputs.Add("s" + std::to_string(i), {});  // a short name, held in place
    want.push_back("s" + std::to_string(i));
  }
  inputs.Add("-", {});
  want.push_back("stdin:-");
  EXPECT_EQ(Paths(inputs), want);
}

TEST(InputListTest, UnreadableListAddsNothing) {
  TempDir dir;
  InputList inputs;
  std::string error;
  EXPECT_FALSE(inputs.AddList(dir.File("missing"), false, {}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(inputs.AddList(dir.path(), false, {}, &error));  // a folder
  EXPECT_TRUE(inputs.items().empty());
}

TEST(InputListTest, WalkFindsEntriesInNameOrder) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.File("sub").c_str(), 0755), 0);
  dir.Write("b", "x");
  dir.Write("a", "x");
  dir.Write("sub/c", "x");
  InputList inputs;
  inputs.Add(dir.path(), {true, false});
  EXPECT_EQ(Paths(inputs),
            (std::vector<std::string>{dir.File("a"), dir.File("b"), dir.File("sub") + "/c"}));
  for (const Input& in : inputs.items()) EXPECT_FALSE(in.named);
}

std::string Printed(int32_t points, int64_t total) {
  const double share = total > 0 ? 100.0 * points / static_cast<double>(total) : 0.0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f%%", share);
  return buf;
}

std::string Appended(int32_t points, int64_t total) {
  std::string s = "x";
  AppendShare(points, total, &s);
  return s.substr(1);
}

TEST(ShareTextTest, WritesWhatPrintfWrites) {
  // Every small fraction, halfway cases (1/16 = 6.25%, 1/80 = 1.25%) among them.
  for (int64_t total = 1; total <= 700; ++total) {
    for (int32_t points = 0; points <= total + 40; ++points) {
      ASSERT_EQ(Appended(points, total), Printed(points, total)) << points << "/" << total;
    }
  }
  std::mt19937_64 rng(7);
  for (int i = 0; i < 200000; ++i) {
    const auto points = static_cast<int32_t>(rng() % 2147483648u);
    const int64_t total =
        static_cast<int64_t>(points) + static_cast<int64_t>(rng() % (int64_t{1} << (rng() % 45)));
    ASSERT_EQ(Appended(points, total > 0 ? total : 1), Printed(points, total > 0 ? total : 1))
        << points << "/" << total;
  }
  const std::pair<int32_t, int64_t> odd[] = {
      {5, 0}, {-5, 0}, {-3, 10}, {2147483647, 1}, {7, -4}, {1, int64_t{1} << 60}, {0, 9}};
  for (const auto& [points, total] : odd) {
    EXPECT_EQ(Appended(points, total), Printed(points, total)) << points << "/" << total;
  }
}

}  // namespace
}  // namespace sorn::cli
