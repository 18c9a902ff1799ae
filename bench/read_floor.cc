// The floor of identification: reads exactly the bytes that `sorn` must
// read, with the same calls, and nothing else. A first, untimed pass runs
// the engine over every file to learn which ones need their contents for a
// string test; the timed pass then reads the head of every file and the
// contents (whole, or the two slices) of those.
//   read_floor LIST     (LIST: one file name a line)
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
  NotingSource(std::string name, bool* asked) : file_(sorn::MakeFileSource(std::move(name))), asked_(asked) {}
  bool ReadHead(std::string* head) override { return file_->ReadHead(head); }
  bool ReadScanText(std::string* raw) override {
    *asked_ = true;
    return file_->ReadScanText(raw);
  }

 private:
  std::unique_ptr<sorn::ContentSource> file_;
  bool* asked_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s LIST\n", argv[0]);
    return 2;
  }
  std::vector<std::string> names;
  std::ifstream list(argv[1]);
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

  const auto start = std::chrono::steady_clock::now();
  uint64_t bytes = 0;
  size_t with_contents = 0;
  std::string head, raw;
  for (size_t i = 0; i < names.size(); ++i) {
    auto source = sorn::MakeFileSource(names[i]);
    if (!source->ReadHead(&head)) continue;
    bytes += head.size();
    if (needs_contents[i] && source->ReadScanText(&raw)) {
      bytes += raw.size();
      ++with_contents;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%zu files, %zu with contents, %llu bytes read in %.4f s\n", names.size(), with_contents,
              static_cast<unsigned long long>(bytes), seconds);
  return 0;
}
