// The floors of identification, what reading alone costs, each meant to be
// timed as a whole process, as `sorn` is:
//   --plan PLAN LIST: runs the engine over every file of LIST (one name a
//     line) and writes PLAN, one line a file: "1 NAME" when its analysis
//     read the contents for a string test, "0 NAME" when the head was all
//     it read; prints what the replay will read. Not a floor: made once,
//     before the timed runs.
//   --replay PLAN: reads exactly the bytes that `sorn` must read, with the
//     fewest calls and nothing else: open, fstat, the head, and the
//     contents (whole up to 10 MiB, else the first and last 5 MiB) of the
//     files that PLAN marks and that the head did not take whole; close.
//   --whole LIST: opens each file and reads it whole (up to 10 MiB, or its
//     two 5 MiB slices) into one buffer kept from file to file.
// Both floors print one line: the files and the bytes read.
//   read_floor --plan PLAN [--pack FILE] LIST | --replay PLAN | --whole LIST
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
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

std::vector<std::string> ReadLines(const std::string& name) {
  std::vector<std::string> lines;
  std::ifstream in(name);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

int Plan(const std::string& plan_name, const std::string& pack, const std::string& list_name) {
  const std::vector<std::string> names = ReadLines(list_name);
  sorn::Engine engine(sorn::Engine::Options{.yield = false});
  if (pack.empty()) {
    engine.SetDefinitions(sorn::ParseDefsPack(std::string(sorn::DefaultPackBytes())));
  } else {
    engine.SetDefinitions(sorn::LoadDefsPackFile(pack));
  }
  std::ofstream plan(plan_name);
  size_t searched_files = 0;
  uint64_t searched = 0;
  for (const std::string& name : names) {
    bool asked = false;
    NotingSource source(name, &asked);
    if (engine.Submit(name, &source).ok()) engine.Analyze();
    if (asked) {
      ++searched_files;
      searched += engine.size() > sorn::kWholeFileLimit ? sorn::kWholeFileLimit + 1 : engine.size();
    }
    engine.Withdraw();
    plan << (asked ? "1 " : "0 ") << name << '\n';
  }
  plan.close();
  if (!plan) {
    std::fprintf(stderr, "read_floor: cannot write %s\n", plan_name.c_str());
    return 1;
  }
  std::printf("%zu files, %zu of them read again for a string test, %llu bytes of contents\n",
              names.size(), searched_files, static_cast<unsigned long long>(searched));
  return 0;
}

// Reads the head of the open file `fd` of `size` bytes and, when
// `contents`, what the string test reads of it; the bytes read.
uint64_t ReadFile(int fd, uint64_t size, bool head, bool contents, char* buffer) {
  uint64_t got = 0;
  auto read_at = [&](uint64_t offset, uint64_t n, char* out) {
    const ssize_t r = ::pread(fd, out, static_cast<size_t>(n), static_cast<off_t>(offset));
    if (r > 0) got += static_cast<uint64_t>(r);
  };
  if (head) {
    read_at(0, size < sorn::kHeadBytes ? size : sorn::kHeadBytes, buffer);
    if (size <= sorn::kHeadBytes) return got;  // the head was the whole file
  }
  if (!contents) return got;
  if (size <= sorn::kWholeFileLimit) {
    read_at(0, size, buffer);
  } else {
    read_at(0, sorn::kSliceBytes, buffer);
    read_at(size - sorn::kSliceBytes, sorn::kSliceBytes, buffer + sorn::kSliceBytes);
  }
  return got;
}

// Each name with whether its contents are read; the head first, or not.
int Floor(const std::vector<std::pair<bool, std::string>>& files, bool head) {
  // Left uninitialised, as sorn's contents buffer is: a page costs only
  // when a read first fills it.
  const std::unique_ptr<char[]> buffer(new char[sorn::kWholeFileLimit + 1]);
  uint64_t bytes = 0;
  size_t opened = 0;
  for (const auto& [contents, name] : files) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      ++opened;
      bytes += ReadFile(fd, static_cast<uint64_t>(st.st_size), head, contents, buffer.get());
    }
    ::close(fd);
  }
  std::printf("%zu files, %llu bytes read\n", opened, static_cast<unsigned long long>(bytes));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage = std::string("usage: ") + argv[0] +
                            " --plan PLAN [--pack FILE] LIST | --replay PLAN | --whole LIST\n";
  std::string mode, target, pack, list;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--plan" || a == "--replay" || a == "--whole") && mode.empty() && i + 1 < argc) {
      mode = a;
      target = argv[++i];
    } else if (a == "--pack" && i + 1 < argc) {
      pack = argv[++i];
    } else if (list.empty() && a[0] != '-') {
      list = a;
    } else {
      std::fputs(usage.c_str(), stderr);
      return 2;
    }
  }
  if (mode == "--plan" && !list.empty()) return Plan(target, pack, list);
  if (mode.empty() || !list.empty() || !pack.empty()) {
    std::fputs(usage.c_str(), stderr);
    return 2;
  }
  std::vector<std::pair<bool, std::string>> files;
  for (const std::string& line : ReadLines(target)) {
    if (mode == "--whole") {
      files.emplace_back(true, line);
    } else if (line.size() > 2 && (line[0] == '0' || line[0] == '1') && line[1] == ' ') {
      files.emplace_back(line[0] == '1', line.substr(2));
    } else {
      std::fprintf(stderr, "read_floor: %s: not a plan line: %s\n", target.c_str(), line.c_str());
      return 2;
    }
  }
  return Floor(files, mode == "--replay");
}
