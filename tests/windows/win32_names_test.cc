// The Windows names rule (platform/win32_names.h) and how the tools show
// names where "\" separates folders.
#include "platform/win32_names.h"

#include <gtest/gtest.h>

#include <string>

#include "names.h"
#include "platform/platform.h"

namespace sorn {
namespace {

TEST(Win32NamesTest, ReservedDeviceNamesWhateverFollowsThem) {
  const struct {
    const char* name;
    const char* device;
  } cases[] = {
      {"NUL", "NUL"},
      {"nul", "NUL"},
      {"C:\\x\\con.txt", "CON"},
      {"d/Aux.tar.gz", "AUX"},
      {"COM1", "COM1"},
      {"lpt9.", "LPT9"},
      {"prn  .log", "PRN"},
      {"CONIN$", "CONIN$"},
      {"C:NUL", "NUL"},
      {"COM0", ""},
      {"COM10", ""},
      {"nullable", ""},
      {"console.txt", ""},
      {"\\\\?\\C:\\x\\NUL", ""},
      {"d\\x.con", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::ReservedDeviceName(c.name), c.device) << c.name;
  }
}

TEST(Win32NamesTest, WideNamesTakeTheVerbatimFormWhereThePlainCallsWouldChangeThem) {
  std::wstring wide;
  ASSERT_TRUE(platform::WideName("a/b\\c.txt", &wide));
  EXPECT_EQ(wide, L"a\\b\\c.txt");
  ASSERT_TRUE(platform::WideName("\xCE\xA9.pdf", &wide));  // Greek capital omega
  EXPECT_EQ(wide, L"\u03A9.pdf");

  // Past kLongName, a trailing dot or space, a reserved name: absolute and
  // "\\?\", the last part as it was given.
  const std::string long_name = std::string(300, 'f') + ".pdf";
  for (const std::string& name :
       {long_name, std::string("d\\trail."), std::string("d/space "), std::string("d\\CON")}) {
    ASSERT_TRUE(platform::WideName(name, &wide)) << name;
    EXPECT_EQ(wide.rfind(L"\\\\?\\", 0), 0u) << name;
    const std::string last = name.substr(name.find_last_of("\\/") + 1);
    EXPECT_EQ(platform::Utf8Of(wide.substr(wide.size() - last.size())), last) << name;
  }
  ASSERT_TRUE(platform::WideName("\\\\?\\C:\\x.", &wide));  // verbatim already: left alone
  EXPECT_EQ(wide, L"\\\\?\\C:\\x.");

  EXPECT_FALSE(platform::WideName("\xE9t\xE9.txt", &wide));  // Latin-1, not UTF-8
  platform::FileHandle h;
  int error = 0;
  EXPECT_FALSE(platform::Open("\xE9t\xE9.txt", &h, &error, platform::NameText::kUtf8));
  EXPECT_EQ(error, platform::kRefusedNotUtf8);
}

TEST(Win32NamesTest, BackslashStandsForItselfUnlessAnEscapeCouldFollow) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"d\\x.pdf", "d\\x.pdf"},
      {"d\\\xE6\x97\xA5.pdf", "d\\\xE6\x97\xA5.pdf"},  // a CJK letter after the separator
      {"d\\123", "d\\\\123"},                          // digits that would read as octal
      {"a\\\\b", "a\\\\\\b"},                          // a doubled backslash
      {"d\\\nx", "d\\\\\\012x"},                       // an escaped byte after it
      {"end\\", "end\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cli::EscapeName(c.name), c.shown) << c.name;
    EXPECT_EQ(cli::UnescapeName(c.shown), c.name) << c.shown;
  }
}

}  // namespace
}  // namespace sorn
