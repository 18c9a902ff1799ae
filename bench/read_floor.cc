// The floor of identification: reads exactly the bytes that `sorn` must
// read, with the fewest calls, and nothing else. A first, untimed pass runs
// the engine over every file to learn which ones need their contents for a
// string test; the timed pass then opens every file once, reads its head,
// and reads the contents (whole, or the two slices) of those that need them
// and that the head did not take whole.
//   read_floor [--look] LIST     (LIST: one file name a line)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "default_pack.h"
#include "defs/pack_reader.h"
#include "engine/engine.h"
#include "engine/scoring.h"
#include "platform/platform.h"

namespace {

// A file source that notes whether the analysis asked for the contents.
class NotingSource : public sorn::ContentSource {
 public:
  NotingSource(std::string name, bool* asked)
      : file_(sorn::MakeFileSource(std::move(name))), asked_(asked) {}
  bool ReadHead(std::string* head) override { return file_->ReadHead(head); }
  bool ReadScanText(std::string* raw) override {
    *asked_ = true;
    return file_->ReadScanText(raw);
  }

 private:
  std::unique_ptr<sorn::ContentSource> file_;
  bool* asked_;
};

// Reads up to `n` bytes at `offset`; the bytes read.
uint64_t ReadAt(int fd, uint64_t offset, char* out, size_t n) {
  size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, out + got, n - got, static_cast<off_t>(offset + got));
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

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
  engine.SetDefinitions(sorn::ParseDefsPack(std::string(sorn::DefaultPackBytes())));
  std::vector<char> needs_contents(names.size(), 0);
  for (size_t i = 0; i < names.size(); ++i) {
    bool asked = false;
    engine.Submit(names[i], std::make_unique<NotingSource>(names[i], &asked));
    engine.Analyze();
    needs_contents[i] = asked;
  }

  // The timed pass: what any reader of these bytes must do, one open each,
  // the size, the head, the contents where a string test needs them and
  // the head did not already take the whole file.
  const auto start = std::chrono::steady_clock::now();
  uint64_t bytes = 0;
  size_t with_contents = 0;
  std::string head, raw;
  for (size_t i = 0; i < names.size(); ++i) {
    struct stat st;
    if (look && (::stat(names[i].c_str(), &st) != 0 || !S_ISREG(st.st_mode))) continue;
    const int fd = ::open(names[i].c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    if (::fstat(fd, &st) == 0) {
      const auto size = static_cast<uint64_t>(st.st_size);
      head.resize(static_cast<size_t>(std::min<uint64_t>(size, sorn::kHeadBytes)));
      bytes += ReadAt(fd, 0, head.data(), head.size());
      if (needs_contents[i] && size > head.size()) {
        ++with_contents;
        if (size > static_cast<uint64_t>(sorn::kWholeFileLimit)) {
          raw.resize(static_cast<size_t>(sorn::kWholeFileLimit) + 1);
          bytes += ReadAt(fd, 0, raw.data(), sorn::kSliceBytes);
          bytes += ReadAt(fd, size - sorn::kSliceBytes, raw.data() + sorn::kSliceBytes + 1,
                          sorn::kSliceBytes);
        } else {
          raw.resize(static_cast<size_t>(size));
          bytes += ReadAt(fd, 0, raw.data(), raw.size());
        }
      }
    }
    ::close(fd);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%zu files, %zu read again for their contents, %llu bytes read in %.4f s\n",
              names.size(), with_contents, static_cast<unsigned long long>(bytes), seconds);
  return 0;
}
