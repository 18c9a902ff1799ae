// Loads and unloads libSornLib.so CYCLES times, each time loading a pack,
// submitting a file, analysing it and reading the results, so that a memory
// checker run over the whole sees whatever a cycle leaves behind:
//   dlopen_cycles LIBRARY CYCLES
// Exit status 0 when every cycle gave the expected answers.
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "pack/pack_reader.h"
#include "pack/pack_writer.h"

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// All three definitions share the pattern "PK" at offset 0, so their strings tell them apart: the
// first asks for none, the second for "WORD/", the third for "ABSENT". The file main writes holds
// word/ in lower case and no ABSENT, which is why main expects 2 from its first info call.
std::string TestPack() {
  std::vector<sorn::DefinitionSource> defs(3);
  const char* types[] = {"Zip archive", "Word document", "Never"};
  for (int i = 0; i < 3; ++i) {
    defs[i].field(sorn::pack::Tag::kType) = types[i];
    defs[i].field(sorn::pack::Tag::kExt) = "E" + std::to_string(i);
    sorn::AppendPattern(&defs[i].patterns, 0, "PK");
  }
  // strings must hold a value before it is dereferenced for AppendString.
  defs[1].strings.emplace();
  sorn::AppendString(&*defs[1].strings, "WORD/");
  defs[2].strings.emplace();
  sorn::AppendString(&*defs[2].strings, "ABSENT");
  return sorn::WritePack(defs);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: dlopen_cycles LIBRARY CYCLES\n");
    return 2;
  }
  const std::string library = argv[1];
  const long cycles = std::strtol(argv[2], nullptr, 10);
  // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
  char folder_template[] = "/tmp/sorn-leaks-XXXXXX";
  if (!::mkdtemp(folder_template)) return 2;
  const std::string folder = folder_template;
  WriteFile(folder + "/" + sorn::kPackFileName, TestPack());
  const std::string file = folder + "/a.docx";
  WriteFile(file, "PK\3\4" + std::string(3000, '.') + "word/document.xml");

  int failures = 0;
  long done = 0;
  // done moves only in the loop's increment: a failed dlopen at i = 3 breaks out and leaves it at
  // 3, while a wrong answer at i = 3 still runs the increment and prints 4.
  for (long i = 0; i < cycles && failures == 0; ++i, ++done) {
    void* lib = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      std::fprintf(stderr, "dlopen: %s\n", ::dlerror());
      failures = 1;
      break;
    }
    auto load = reinterpret_cast<int32_t (*)(const char*)>(::dlsym(lib, "Sorn_LoadDefsPack"));
    auto submit = reinterpret_cast<int32_t (*)(const char*)>(::dlsym(lib, "Sorn_SubmitFileA"));
    auto analyze = reinterpret_cast<int32_t (*)()>(::dlsym(lib, "Sorn_Analyze"));
    auto info =
        reinterpret_cast<int32_t (*)(int32_t, int32_t, char*)>(::dlsym(lib, "Sorn_GetInfo"));
    char buf[4096];
    // The null checks come first so that short-circuiting keeps a missing symbol from being
    // called. The calls then run left to right, and buf is compared only after info has returned
    // 1.
    if (!load || !submit || !analyze || !info || load(folder.c_str()) != 3 ||
        submit(file.c_str()) != 1 || analyze() != 1 || info(1, 0, buf) != 2 ||
        info(2, 1, buf) != 1 || std::string(buf) != "Word document" ||
        info(4, 2, nullptr) != 2000) {
      std::fprintf(stderr, "cycle %ld: unexpected answer\n", i);
      failures = 1;
    }
    ::dlclose(lib);
  }
  std::filesystem::remove_all(folder);
  std::printf("%ld of %ld cycles\n", done, cycles);
  return failures;
}
