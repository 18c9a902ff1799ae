// The shared library as a host loads it: the four functions by name, the
// process-wide state, and repeated load and unload.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstring>

#include "pack/pack_reader.h"
#include "support/test_support.h"

namespace {

using sorn::testing::Def;

struct Api {
  void* handle = nullptr;
  int32_t (*load)(const char*) = nullptr;
  int32_t (*submit)(const char*) = nullptr;
  int32_t (*analyze)() = nullptr;
  int32_t (*info)(int32_t, int32_t, char*) = nullptr;

  bool Open() {
    handle = dlopen(SORN_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    load = reinterpret_cast<decltype(load)>(dlsym(handle, "Sorn_LoadDefsPack"));
    submit = reinterpret_cast<decltype(submit)>(dlsym(handle, "Sorn_SubmitFileA"));
    analyze = reinterpret_cast<decltype(analyze)>(dlsym(handle, "Sorn_Analyze"));
    info = reinterpret_cast<decltype(info)>(dlsym(handle, "Sorn_GetInfo"));
    return load && submit && analyze && info;
  }
  void Close() {
    if (handle) dlclose(handle);
    handle = nullptr;
  }
};

class DlopenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write(sorn::kPackFileName,
               sorn::testing::Pack({Def("Zip archive", "ZIP").Pattern(0, "PK"),
                                    Def("Word", "DOCX").Pattern(0, "PK").String("WORD/")}));
    file_ = dir_.Write("a.docx", "PK..word/document.xml");
  }
  sorn::testing::TempDir dir_;
  std::string file_;
};

TEST_F(DlopenTest, CallingOrderThroughTheExportedFunctions) {
  Api api;
  ASSERT_TRUE(api.Open()) << dlerror();
  char buf[4096] = "junk";
  EXPECT_EQ(api.info(1001, 0, buf), 101);
  EXPECT_EQ(buf[0], '\0');
  EXPECT_EQ(api.info(1004, 0, buf), 0);
  EXPECT_EQ(api.analyze(), 0);              // nothing submitted
  EXPECT_EQ(api.submit(nullptr), 0);        // null reads as the empty name
  EXPECT_EQ(api.submit(file_.c_str()), 1);  // submit without a pack
  EXPECT_EQ(api.analyze(), 1);
  EXPECT_EQ(api.info(1, 0, buf), 0);
  EXPECT_EQ(api.load(dir_.path().c_str()), 2);  // the submission is kept
  EXPECT_EQ(api.analyze(), 1);
  ASSERT_EQ(api.info(1, 0, buf), 2);
  EXPECT_EQ(api.info(2, 1, buf), 1);
  EXPECT_STREQ(buf, "Word");
  EXPECT_EQ(api.info(3, 2, buf), 1);
  EXPECT_STREQ(buf, "ZIP");
  EXPECT_EQ(api.info(4, 1, nullptr), 2000 + 2500);
  EXPECT_EQ(api.submit(dir_.File("gone").c_str()), 0);
  EXPECT_EQ(api.info(1, 0, buf), 0);
  EXPECT_EQ(api.analyze(), 0);
  EXPECT_EQ(api.load(nullptr), 0);
  api.Close();
}

TEST_F(DlopenTest, ManyLoadsAndUnloadsLeaveNoMemoryBehind) {
  auto cycle = [&] {
    Api api;
    ASSERT_TRUE(api.Open()) << dlerror();
    ASSERT_EQ(api.load(dir_.path().c_str()), 2);
    ASSERT_EQ(api.submit(file_.c_str()), 1);
    ASSERT_EQ(api.analyze(), 1);
    ASSERT_EQ(api.info(1, 0, nullptr), 2);
    api.Close();
  };
  for (int i = 0; i < 100; ++i) cycle();  // let the allocator settle
  const size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 10000; ++i) cycle();
  const size_t after = mallinfo2().uordblks;
  // Each cycle allocates a pack, a head and a ScanText; a leak of any of
  // them over 10,000 cycles would be far above this margin.
  EXPECT_LT(after, before + size_t{64} * 1024) << "before " << before << " after " << after;
}

}  // namespace
