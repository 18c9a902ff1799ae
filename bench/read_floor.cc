// The floor of identification: reads exactly the bytes that `sorn` must
// read, through the engine's own reading of a file (one open, the head, the
// contents where a string test needs them), and scores nothing. A first,
// untimed pass runs the engine over every file to learn which ones need
// their contents; the timed pass then reads each file as sorn reads it.
//   read_floor [--look] LIST     (LIST: one file name a line)
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "default_pack.h"
#include "defs/pack_reader.h"
#include "engine/content.h"
#include "engine/engine.h"

namespace {

// A file source that notes whether the analysis asked for the contents: a
// second read-through of the file.
class NotingSource : public sorn::Source {
 public:
  NotingSource(std::string name, bool* asked) : file_(std::move(name)), asked_(asked) {}
  sorn::Status Size(uint64_t* size) override {
    *asked_ = ++opens_ > 1;
    return file_.Size(size);
  }
  sorn::Status ReadAt(uint64_t offset, char* out, size_t n, size_t* got) override {
    return file_.ReadAt(offset, out, n, got);
  }
  void Release() override { file_.Release(); }

 private:
  sorn::FileSource file_;
  bool* asked_;
  int opens_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  // --look: also look at each name before opening it, as sorn does so as
  // never to open a device, a pipe or a folder.
  const bool look = argc == 3 && std::string(argv[1]) == "--look";
  if (argc != 2 && !look) {
    std::fprintf(stderr, "usage: %s [--look] LIST\n", argv[0]);
    return 2;
  }
  std::vector<std::string> names;
  std::ifstream list(argv[argc - 1]);
  for (std::string line; std::getline(list, line);) {
    if (!line.empty()) names.push_back(line);
  }
  sorn::Engine engine;
  engine.set_yield(false);
  engine.set_reuse_whole_head(true);
  engine.SetDefinitions(sorn::ParseDefsPack(std::string(sorn::DefaultPackBytes())));
  std::vector<char> needs_contents(names.size(), 0);
  for (size_t i = 0; i < names.size(); ++i) {
    bool asked = false;
    NotingSource source(names[i], &asked);
    if (engine.Submit(names[i], &source).ok()) engine.Analyze();
    engine.Withdraw();
    needs_contents[i] = asked;
  }

  // The timed pass: what any reader of these bytes must do, one open each,
  // the size, the head, the contents where a string test needs them and
  // the head did not already take the whole file.
  const auto start = std::chrono::steady_clock::now();
  uint64_t bytes = 0;
  size_t with_contents = 0;
  std::string head, raw;
  sorn::FileSource::Options options;
  options.keep_open = true;
  for (size_t i = 0; i < names.size(); ++i) {
    struct stat st;
    if (look && (::stat(names[i].c_str(), &st) != 0 || !S_ISREG(st.st_mode))) continue;
    sorn::FileSource file(names[i], options);
    uint64_t size = 0;
    bool whole = false;
    if (!sorn::ReadHead(file, &head, &size, &whole).ok()) continue;
    bytes += head.size();
    if (needs_contents[i] && !whole) {
      ++with_contents;
      sorn::ReadScanText(file, &raw, &size);
      bytes += raw.size() - (size > sorn::kWholeFileLimit ? 1 : 0);
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%zu files, %zu read again for their contents, %llu bytes read in %.4f s\n",
              names.size(), with_contents, static_cast<unsigned long long>(bytes), seconds);
  return 0;
}
