// SornLib.dll as a host program uses it: loaded with LoadLibraryA, the four
// functions resolved by name and by ordinal, one identification, the version
// resource, and many load/unload cycles with the process's memory watched.
// This program is built next to SornLib.dll, so LoadLibraryA finds the
// freshly built library first.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
// psapi.h needs the types of windows.h before it.
// clang-format off
#include <windows.h>
#include <psapi.h>
// clang-format on

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "SornLib.h"
#include "support/test_support.h"

namespace {

using sorn::testing::Def;
using sorn::testing::Pack;
using sorn::testing::TempDir;

// The four functions of one loaded copy of the library.
class Library {
 public:
  Library() : module_(::LoadLibraryA("SornLib.dll")) {
    if (!module_) return;
    Resolve("Sorn_Analyze", &analyze_);
    Resolve("Sorn_GetInfo", &get_info_);
    Resolve("Sorn_LoadDefsPack", &load_);
    Resolve("Sorn_SubmitFileA", &submit_);
  }
  ~Library() {
    if (module_) ::FreeLibrary(module_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  bool ok() const { return module_ && analyze_ && get_info_ && load_ && submit_; }
  HMODULE module() const { return module_; }

  int32_t Load(const std::string& folder) const { return load_(folder.c_str()); }
  int32_t Submit(const std::string& name) const { return submit_(name.c_str()); }
  int32_t Analyze() const { return analyze_(); }
  int32_t Info(int32_t code, int32_t index = 0) const {
    char text[SORN_INFO_TEXT_MAX + 1];
    return get_info_(code, index, text);
  }
  std::string Text(int32_t code, int32_t index) const {
    char text[SORN_INFO_TEXT_MAX + 1];
    get_info_(code, index, text);
    return text;
  }

 private:
  template <typename Function>
  void Resolve(const char* name, Function* out) const {
    // Through void(*)(): the one function type that any other converts to
    // without a warning.
    *out =
        reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module_, name)));
  }

  HMODULE module_;
  decltype(&Sorn_Analyze) analyze_ = nullptr;
  decltype(&Sorn_GetInfo) get_info_ = nullptr;
  decltype(&Sorn_LoadDefsPack) load_ = nullptr;
  decltype(&Sorn_SubmitFileA) submit_ = nullptr;
};

const std::string kPng("\x89PNG\r\n\x1a\n", 8);

// Three definitions: two match the sample, with distinct points, one not.
std::string SamplePack() {
  return Pack({
      Def("Portable graphic", "PNG").Pattern(0, kPng),  // 8 bytes at 0: 8000
      Def("Archive", "ZIP").Pattern(0, "PK\x03\x04"),
      // 4 bytes at 0 and "HELLO WORLD" in the upper-cased contents: 9500
      Def("Commented graphic", "PNG").Pattern(0, kPng.substr(0, 4)).String("HELLO WORLD"),
  });
}

std::string SampleFile() {
  std::string file = kPng + std::string(3000, '\x01');
  file += std::string("tEXtComment\0hello world", 23);  // found only once upper-cased
  return file + std::string(500, '\x02');
}

TEST(HostTest, ResolvesTheFourFunctionsByNameAndByOrdinal) {
  Library lib;
  ASSERT_TRUE(lib.ok()) << "LoadLibraryA: " << ::GetLastError();
  const struct {
    const char* name;
    WORD ordinal;
  } exports[] = {
      {"Sorn_Analyze", 1}, {"Sorn_GetInfo", 2}, {"Sorn_LoadDefsPack", 3}, {"Sorn_SubmitFileA", 4}};
  for (const auto& e : exports) {
    const FARPROC by_name = ::GetProcAddress(lib.module(), e.name);
    const FARPROC by_ordinal = ::GetProcAddress(lib.module(), MAKEINTRESOURCEA(e.ordinal));
    EXPECT_NE(by_name, nullptr) << e.name;
    EXPECT_EQ(by_name, by_ordinal) << e.name << " @" << e.ordinal;
  }
  for (const char* absent : {"Sorn_Analyze@0", "_Sorn_Analyze@0", "_Sorn_GetInfo@12", "DllMain"}) {
    EXPECT_EQ(::GetProcAddress(lib.module(), absent), nullptr) << absent;
  }
  EXPECT_EQ(::GetProcAddress(lib.module(), MAKEINTRESOURCEA(5)), nullptr);
}

TEST(HostTest, IdentifiesAFileThroughTheLibrary) {
  TempDir dir;
  dir.Write("SornDefs.SRN", SamplePack());
  const std::string file = dir.Write("sample.png", SampleFile());

  Library lib;
  ASSERT_TRUE(lib.ok());
  // A fresh load of the library starts empty.
  EXPECT_EQ(lib.Info(SORN_INFO_DEF_COUNT), 0);
  EXPECT_EQ(lib.Info(SORN_INFO_RESULT_COUNT), 0);
  EXPECT_EQ(lib.Analyze(), 0);
  EXPECT_EQ(lib.Info(SORN_INFO_LIB_VERSION), 101);

  ASSERT_EQ(lib.Load(dir.path()), 3);
  EXPECT_EQ(lib.Info(SORN_INFO_DEF_COUNT), 3);
  ASSERT_EQ(lib.Submit(file), 1);
  EXPECT_EQ(lib.Info(SORN_INFO_RESULT_COUNT), 0);
  ASSERT_EQ(lib.Analyze(), 1);
  ASSERT_EQ(lib.Info(SORN_INFO_RESULT_COUNT), 2);
  EXPECT_EQ(lib.Text(SORN_INFO_RESULT_TYPE, 1), "Commented graphic");
  EXPECT_EQ(lib.Text(SORN_INFO_RESULT_EXT, 1), "PNG");
  EXPECT_EQ(lib.Info(SORN_INFO_RESULT_POINTS, 1), 9500);
  EXPECT_EQ(lib.Text(SORN_INFO_RESULT_TYPE, 2), "Portable graphic");
  EXPECT_EQ(lib.Info(SORN_INFO_RESULT_POINTS, 2), 8000);
  EXPECT_EQ(lib.Text(SORN_INFO_RESULT_TYPE, 3), "");
  EXPECT_EQ(lib.Info(SORN_INFO_RESULT_POINTS, 3), 0);

  EXPECT_EQ(lib.Submit(dir.File("no-such-file")), 0);
  EXPECT_EQ(lib.Info(SORN_INFO_RESULT_COUNT), 0);
  EXPECT_EQ(lib.Analyze(), 0);
}

// The four functions take 8-bit names in the ANSI code page (1252 under
// Wine), not UTF-8 as sorn.exe and the C++ face do: "\xE9" is an e with an
// acute accent, in the pack's folder and in the file's name.
TEST(HostTest, NamesAreAnsiText) {
  TempDir dir;
  const std::string folder = dir.path() + "\\caf\xE9";
  ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
  const std::string file = folder + "\\r\xE9sum\xE9.png";
  for (const auto& [name, bytes] :
       {std::pair{folder + "\\SornDefs.SRN", SamplePack()}, std::pair{file, SampleFile()}}) {
    const HANDLE h = ::CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << name;
    DWORD written = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(h);
  }

  Library lib;
  ASSERT_TRUE(lib.ok());
  EXPECT_EQ(lib.Load(folder), 3);
  ASSERT_EQ(lib.Submit(file), 1);
  ASSERT_EQ(lib.Analyze(), 1);
  EXPECT_EQ(lib.Info(SORN_INFO_RESULT_COUNT), 2);
  ::DeleteFileA(file.c_str());
  ::DeleteFileA((folder + "\\SornDefs.SRN").c_str());
  ::RemoveDirectoryA(folder.c_str());
}

TEST(HostTest, VersionResourceCarriesTheLibraryVersion) {
  Library lib;
  ASSERT_TRUE(lib.ok());
  char path[MAX_PATH];
  ASSERT_GT(::GetModuleFileNameA(lib.module(), path, MAX_PATH), 0u);

  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeA(path, &ignored);
  ASSERT_GT(size, 0u) << path;
  std::vector<char> info(size);
  ASSERT_TRUE(::GetFileVersionInfoA(path, 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixed_size = 0;
  ASSERT_TRUE(::VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &fixed_size));
  ASSERT_GE(fixed_size, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // 1.0.1.0: major.minor in the high word, build.revision in the low one.
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));
  EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(0, 1));
  EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 1));
  EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(0, 1));
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));

  struct Translation {
    WORD language;
    WORD code_page;
  }* translation = nullptr;
  UINT translation_size = 0;
  ASSERT_TRUE(::VerQueryValueA(info.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &translation_size));
  ASSERT_GE(translation_size, sizeof(Translation));
  char block[64];
  std::snprintf(block, sizeof block, "\\StringFileInfo\\%04x%04x\\", translation->language,
                translation->code_page);
  const auto text = [&](const char* name) -> std::string {
    char* value = nullptr;
    UINT length = 0;
    const std::string key = std::string(block) + name;
    if (!::VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length))
      return "(none)";
    return std::string(value);
  };
  EXPECT_EQ(text("ProductName"), "SornLib");
  EXPECT_EQ(text("FileVersion"), "1.01");
  EXPECT_EQ(text("ProductVersion"), "1.01");
  EXPECT_EQ(text("OriginalFilename"), "SornLib.dll");
}

// The TLS slot that the next TlsAlloc would give: it rises when a load or
// unload loses a slot (the process has only 1088).
DWORD NextTlsSlot() {
  const DWORD slot = ::TlsAlloc();
  ::TlsFree(slot);
  return slot;
}

DWORD HandleCount() {
  DWORD count = 0;
  ::GetProcessHandleCount(::GetCurrentProcess(), &count);
  return count;
}

// Bytes in use on every heap of the process, block by block: what a cycle
// failed to free, whichever allocator took it.
size_t HeapBytesInUse() {
  std::vector<HANDLE> heaps(::GetProcessHeaps(0, nullptr) + 16);
  heaps.resize(::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
  size_t in_use = 0;
  for (HANDLE heap : heaps) {
    if (!::HeapLock(heap)) continue;
    PROCESS_HEAP_ENTRY entry = {};
    while (::HeapWalk(heap, &entry)) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) in_use += entry.cbData;
    }
    ::HeapUnlock(heap);
  }
  return in_use;
}

// The process's private bytes where the system counts them (Windows; Wine
// answers 0), and its working set.
PROCESS_MEMORY_COUNTERS_EX MemoryCounters() {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(),
                         reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
  return counters;
}

struct Footprint {
  size_t heap;
  size_t private_bytes;
  size_t working_set;
  DWORD tls_slot;
  DWORD handles;
};

Footprint Measure() {
  const PROCESS_MEMORY_COUNTERS_EX counters = MemoryCounters();
  return {HeapBytesInUse(), counters.PrivateUsage, counters.WorkingSetSize, NextTlsSlot(),
          HandleCount()};
}

// Each cycle loads the library, a pack of 200 definitions (about 40 KB kept
// by the engine) and a submission, analyses and unloads. Whatever one cycle
// failed to release would add up to hundreds of megabytes; the bound leaves
// room only for the allocator's and loader's own noise. TLS slots and handles
// that a cycle keeps are counted as well: the slots run out after about a
// thousand lost ones.
TEST(HostTest, LoadUnloadCyclesKeepMemoryFlat) {
  TempDir dir;
  std::vector<sorn::DefinitionSource> defs;
  for (int i = 0; i < 200; ++i) {
    std::string type = "Type number " + std::to_string(i);
    type.append(150, 't');
    std::string ext = "E";
    ext += std::to_string(i);
    defs.push_back(Def(type, ext)
                       .Pattern(0, kPng.substr(0, 1 + i % 8))
                       .String(i % 2 ? "HELLO WORLD" : "ABSENT TEXT"));
  }
  dir.Write("SornDefs.SRN", Pack(defs));
  const std::string file = dir.Write("sample.png", SampleFile());

  const auto cycle = [&] {
    Library lib;
    if (!lib.ok() || lib.Load(dir.path()) != 200 || lib.Submit(file) != 1 || lib.Analyze() != 1)
      return false;
    return lib.Info(SORN_INFO_RESULT_COUNT) == 100;  // the odd ones find their string
  };

  constexpr int kWarmUp = 200;
  constexpr int kCycles = 10000;
  for (int i = 0; i < kWarmUp; ++i) ASSERT_TRUE(cycle());
  const Footprint before = Measure();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCycles; ++i) ASSERT_TRUE(cycle()) << "cycle " << i;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const Footprint after = Measure();

  std::printf(
      "%d load/unload cycles in %.1f s:\n"
      "  heap bytes in use  %zu -> %zu\n"
      "  private bytes      %zu -> %zu\n"
      "  working set        %zu -> %zu\n"
      "  next TLS slot      %lu -> %lu\n"
      "  handles            %lu -> %lu\n",
      kCycles, seconds, before.heap, after.heap, before.private_bytes, after.private_bytes,
      before.working_set, after.working_set, before.tls_slot, after.tls_slot, before.handles,
      after.handles);
  RecordProperty("heap_bytes_before", std::to_string(before.heap));
  RecordProperty("heap_bytes_after", std::to_string(after.heap));
  // A leak of 100 bytes a cycle would pass 1 MiB.
  EXPECT_LT(after.heap, before.heap + (1u << 20));
  EXPECT_LT(after.private_bytes, before.private_bytes + (8u << 20));
  EXPECT_LT(after.working_set, before.working_set + (8u << 20));
  EXPECT_EQ(after.tls_slot, before.tls_slot);
  EXPECT_LE(after.handles, before.handles + 16);
}

struct ThreadCall {
  const Library* lib;
  const std::string* file;
  int32_t results = -1;
};

DWORD WINAPI RunThreadCall(void* arg) {
  ThreadCall* c = static_cast<ThreadCall*>(arg);
  if (c->lib->Submit(*c->file) == 1 && c->lib->Analyze() == 1)
    c->results = c->lib->Info(SORN_INFO_RESULT_COUNT);
  return 0;
}

// Host threads that call the library one after another and then end: what
// the run-time kept for each (emulated thread_local storage) goes with it.
TEST(HostTest, EndedCallerThreadsLeaveNothingBehind) {
  TempDir dir;
  dir.Write("SornDefs.SRN", SamplePack());
  const std::string file = dir.Write("sample.png", SampleFile());
  Library lib;
  ASSERT_TRUE(lib.ok());
  ASSERT_EQ(lib.Load(dir.path()), 3);

  const auto run_on_new_thread = [&] {
    ThreadCall call{&lib, &file};
    const HANDLE thread = ::CreateThread(nullptr, 0, RunThreadCall, &call, 0, nullptr);
    if (!thread) return -1;
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);
    return call.results;
  };

  for (int i = 0; i < 20; ++i) ASSERT_EQ(run_on_new_thread(), 2);
  const Footprint before = Measure();
  constexpr int kThreads = 500;
  for (int i = 0; i < kThreads; ++i) ASSERT_EQ(run_on_new_thread(), 2);
  const Footprint after = Measure();
  std::printf("%d caller threads: heap bytes in use %zu -> %zu, next TLS slot %lu -> %lu\n",
              kThreads, before.heap, after.heap, before.tls_slot, after.tls_slot);
  EXPECT_LT(after.heap, before.heap + 4 * kThreads);
  EXPECT_EQ(after.tls_slot, before.tls_slot);
}

}  // namespace
