// The floors of identification, what reading alone costs, each meant to be
// timed as a whole process, as `sorn` is:
//   --plan PLAN LIST: identifies every file of LIST (one name a line) as
//     sorn does, through the C++ face, and writes PLAN, one line a file: the reads that its
//     identification made (offset and length of each, "OFFSET:LENGTH"
//     separated by commas), a tab, and the name; prints what the replay
//     will read. Not a floor: made once, before the timed runs.
//   --replay PLAN: makes exactly those reads, with the fewest calls and
//     nothing else: open, fstat, the reads (pread), close.
//   --whole LIST: opens each file and reads it whole (up to 10 MiB, or its
//     first and last 5 MiB) into one buffer kept from file to file.
// Both floors print one line: the files and the bytes read.
//   read_floor --plan PLAN [--pack FILE] LIST | --replay PLAN | --whole LIST
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "sorn/identifier.h"
#include "sorn/source.h"

namespace {

struct Read {
  uint64_t offset;
  uint64_t length;
};

// A file source that records the reads that the analysis makes of it.
class RecordingSource : public sorn::Source {
 public:
  RecordingSource(std::string name, std::vector<Read>* reads)
      : file_(std::move(name)), reads_(reads) {}
  sorn::Status Size(uint64_t* size) override { return file_.Size(size); }
  sorn::Status ReadAt(uint64_t offset, char* out, size_t n, size_t* got) override {
    reads_->push_back({offset, n});
    return file_.ReadAt(offset, out, n, got);
  }
  void Release() override { file_.Release(); }
  // As the file's, so that the reads are those that sorn makes of a file.
  bool SmallReadsAreCheap() const override { return file_.SmallReadsAreCheap(); }

 private:
  sorn::FileSource file_;
  std::vector<Read>* reads_;
};

std::vector<std::string> ReadLines(const std::string& name) {
  std::vector<std::string> lines;
  std::ifstream in(name);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

int Plan(const std::string& plan_name, const std::string& pack_name, const std::string& list_name) {
  const std::vector<std::string> names = ReadLines(list_name);
  std::shared_ptr<const sorn::Pack> pack = sorn::Pack::BuiltIn();
  if (!pack_name.empty()) {
    if (const sorn::Status s = sorn::Pack::Load(pack_name, &pack); !s.ok()) {
      std::fprintf(stderr, "read_floor: %s: %s\n", pack_name.c_str(), s.message().c_str());
      return 1;
    }
  }
  if (!pack) {
    std::fprintf(stderr, "read_floor: this build has no built-in pack\n");
    return 1;
  }
  // The C++ face that sorn identifies with: the pack, the container and
  // the text layers, each reading through the source.
  const sorn::Identifier identifier(pack);
  std::ofstream plan(plan_name);
  size_t more_than_head = 0;
  uint64_t bytes = 0;
  std::vector<Read> reads;
  for (const std::string& name : names) {
    reads.clear();
    RecordingSource source(name, &reads);
    identifier.Identify(source);
    if (reads.size() > 1) ++more_than_head;
    const char* sep = "";
    for (const Read& r : reads) {
      plan << sep << r.offset << ':' << r.length;
      bytes += r.length;
      sep = ",";
    }
    plan << '\t' << name << '\n';
  }
  plan.close();
  if (!plan) {
    std::fprintf(stderr, "read_floor: cannot write %s\n", plan_name.c_str());
    return 1;
  }
  std::printf("%zu files, %zu of them read past the head, %llu bytes asked for\n", names.size(),
              more_than_head, static_cast<unsigned long long>(bytes));
  return 0;
}

// One file: its name and the reads to make of it.
struct Planned {
  std::vector<Read> reads;
  std::string name;
};

// Parses a plan line ("OFFSET:LENGTH,...<tab>NAME"); false when it is not one.
bool ParsePlanLine(const std::string& line, Planned* out) {
  const size_t tab = line.find('\t');
  if (tab == std::string::npos || tab + 1 == line.size()) return false;
  out->name = line.substr(tab + 1);
  out->reads.clear();
  size_t at = 0;
  while (at < tab) {
    char* end = nullptr;
    const uint64_t offset = std::strtoull(line.c_str() + at, &end, 10);
    if (*end != ':') return false;
    const uint64_t length = std::strtoull(end + 1, &end, 10);
    if (*end != ',' && *end != '\t') return false;
    out->reads.push_back({offset, length});
    at = static_cast<size_t>(end - line.c_str()) + 1;
  }
  return true;
}

// The reads of each file that `files` lists, with one open and one fstat a
// file; `whole` instead reads each file whole (or its two slices).
int Floor(const std::vector<Planned>& files, bool whole) {
  // Left uninitialised, as sorn's contents buffer is: a page costs only
  // when a read first fills it.
  size_t room = sorn::kWholeFileLimit + 1;
  for (const Planned& f : files) {
    for (const Read& r : f.reads) room = std::max<size_t>(room, r.length);
  }
  const std::unique_ptr<char[]> buffer(new char[room]);
  uint64_t bytes = 0;
  size_t opened = 0;
  std::vector<Read> slices;
  for (const Planned& f : files) {
    const int fd = ::open(f.name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      ++opened;
      const auto size = static_cast<uint64_t>(st.st_size);
      const std::vector<Read>* reads = &f.reads;
      if (whole) {
        slices.clear();
        if (size <= sorn::kWholeFileLimit) {
          slices.push_back({0, size});
        } else {
          slices.push_back({0, sorn::kSliceBytes});
          slices.push_back({size - sorn::kSliceBytes, sorn::kSliceBytes});
        }
        reads = &slices;
      }
      char* out = buffer.get();
      for (const Read& r : *reads) {
        // Two slices go side by side, as in the ScanText.
        if (whole && r.offset > 0) out = buffer.get() + sorn::kSliceBytes;
        const ssize_t got =
            ::pread(fd, out, static_cast<size_t>(r.length), static_cast<off_t>(r.offset));
        if (got > 0) bytes += static_cast<uint64_t>(got);
      }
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
  std::vector<Planned> files;
  for (const std::string& line : ReadLines(target)) {
    files.emplace_back();
    if (mode == "--whole") {
      files.back().name = line;
    } else if (!ParsePlanLine(line, &files.back())) {
      std::fprintf(stderr, "read_floor: %s: not a plan line: %s\n", target.c_str(), line.c_str());
      return 2;
    }
  }
  return Floor(files, mode == "--whole");
}
