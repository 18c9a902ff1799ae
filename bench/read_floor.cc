// The floors of identification, what reading alone costs:
//   exact (the default): reads exactly the bytes that `sorn` must read,
//     through the engine's own reading of a file (one open, the head, the
//     contents where a string test needs them), and scores nothing;
//   --look: the same, looking at each name before opening it, as sorn does
//     so as never to open a device, a pipe or a folder;
//   --whole: a plain reader that opens each file and reads it whole (up to
//     10 MiB, else its first and last 5 MiB) into one buffer, kept warm.
// For the first two, a first, untimed pass runs the engine over every file
// to learn which ones a string test reads, and how many bytes of contents
// it searches.
//   read_floor [--look | --whole] [--pack FILE] LIST     (LIST: one file name a line)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "default_pack.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "pack/pack_reader.h"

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

// Reads the whole file (or its two slices) with the fewest calls; the bytes
// read.
uint64_t ReadWhole(const std::string& name, std::vector<char>* buffer) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st;
  uint64_t got = 0;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const auto size = static_cast<uint64_t>(st.st_size);
    auto read_at = [&](uint64_t offset, size_t n, char* out) {
      const ssize_t r = ::pread(fd, out, n, static_cast<off_t>(offset));
      if (r > 0) got += static_cast<uint64_t>(r);
    };
    if (size <= sorn::kWholeFileLimit) {
      read_at(0, static_cast<size_t>(size), buffer->data());
    } else {
      read_at(0, sorn::kSliceBytes, buffer->data());
      read_at(size - sorn::kSliceBytes, sorn::kSliceBytes, buffer->data() + sorn::kSliceBytes);
    }
  }
  ::close(fd);
  return got;
}

}  // namespace

int main(int argc, char** argv) {
  bool look = false, whole = false;
  std::string pack, list_name;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--look") {
      look = true;
    } else if (a == "--whole") {
      whole = true;
    } else if (a == "--pack" && i + 1 < argc) {
      pack = argv[++i];
    } else if (list_name.empty()) {
      list_name = a;
    } else {
      list_name.clear();
      break;
    }
  }
  if (list_name.empty() || (look && whole)) {
    std::fprintf(stderr, "usage: %s [--look | --whole] [--pack FILE] LIST\n", argv[0]);
    return 2;
  }
  std::vector<std::string> names;
  std::ifstream list(list_name);
  for (std::string line; std::getline(list, line);) {
    if (!line.empty()) names.push_back(line);
  }
  sorn::Engine engine(sorn::Engine::Options{.yield = false});
  if (pack.empty()) {
    engine.SetDefinitions(sorn::ParseDefsPack(std::string(sorn::DefaultPackBytes())));
  } else {
    engine.SetDefinitions(sorn::LoadDefsPackFile(pack));
  }
  // Contents that the head took whole are searched without a second read
  // (as sorn does), so they count as searched but not read again. The
  // plain reader needs none of it: its whole run can be timed from outside.
  std::vector<char> needs_contents(names.size(), 0);
  uint64_t searched = 0;
  size_t searched_files = 0;
  for (size_t i = 0; i < names.size() && !whole; ++i) {
    bool asked = false;
    NotingSource source(names[i], &asked);
    if (engine.Submit(names[i], &source).ok()) engine.Analyze();
    if (asked) {
      ++searched_files;
      searched += engine.size() > sorn::kWholeFileLimit ? sorn::kWholeFileLimit + 1 : engine.size();
    }
    engine.Withdraw();
    needs_contents[i] = asked;
  }

  // The timed pass.
  const auto start = std::chrono::steady_clock::now();
  uint64_t bytes = 0;
  size_t with_contents = 0;
  if (whole) {
    std::vector<char> buffer(static_cast<size_t>(sorn::kWholeFileLimit));
    for (const std::string& name : names) bytes += ReadWhole(name, &buffer);
  } else {
    // What any reader of these bytes must do, one open each, the size, the
    // head, the contents where a string test needs them and the head did
    // not already take the whole file.
    std::string head;
    sorn::ScanBuffer raw;
    sorn::FileSource::Options options;
    options.keep_open = true;
    for (size_t i = 0; i < names.size(); ++i) {
      struct stat st;
      if (look && (::stat(names[i].c_str(), &st) != 0 || !S_ISREG(st.st_mode))) continue;
      sorn::FileSource file(names[i], options);
      uint64_t size = 0;
      bool whole_head = false;
      if (!sorn::ReadHead(file, &head, &size, &whole_head).ok()) continue;
      bytes += head.size();
      if (needs_contents[i] && !whole_head) {
        ++with_contents;
        sorn::ReadScanText(file, &raw, &size);
        bytes += raw.view().size() - (size > sorn::kWholeFileLimit ? 1 : 0);
      }
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "%zu files, %zu read again for their contents, %llu bytes read; "
      "%zu files searched, %llu bytes of contents searched; in %.4f s\n",
      names.size(), with_contents, static_cast<unsigned long long>(bytes), searched_files,
      static_cast<unsigned long long>(searched), seconds);
  return 0;
}
