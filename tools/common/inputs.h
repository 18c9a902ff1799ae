// What to identify, as a stream: the names given on the command line, then
// the names of each name list, with folders walked in name order when
// asked. Names come one at a time, so memory stays bounded whatever the
// length of a list or the size of a walk.
#ifndef SORN_TOOLS_COMMON_INPUTS_H_
#define SORN_TOOLS_COMMON_INPUTS_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host_os.h"

namespace sorn::cli {

struct Input {
  std::string path;
  bool is_stdin = false;  // the name "-"
  // Named directly, not found by a walk: only such a name may be read when
  // it is a pipe or a device (with --special-files).
  bool named = true;
  // Named directly, or found by a walk with -L: a symbolic link is
  // followed. Otherwise the entry is looked at as it stands.
  bool follow = true;
  // Found by a walk as a regular file (not through a link): path[0,
  // name_at) is the folder it was listed in, with its separator, and the
  // file may be opened by its name within that folder. 0 otherwise.
  size_t name_at = 0;
  // Set when the name could not be listed or read: the reason.
  std::string error;
  // Set when the walk left this entry out on purpose: why.
  std::string skipped;
};

struct WalkOptions {
  bool recursive = false;     // -r: walk folders
  bool follow_links = false;  // -L: follow symbolic links during a walk
};

// The longest name a list may hold: a longer one is an error for that entry
// (its bytes are passed over up to the next separator) and the list goes on.
inline constexpr size_t kMaxNameBytes = 4096;

class InputStream {
 public:
  InputStream(std::vector<std::string> names, const WalkOptions& options);
  ~InputStream();
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  // Adds a name list, read when its turn comes: one name a line, or
  // NUL-separated with `nul`; "-" is standard input. Empty names are
  // dropped; a listed "-" is a file of that name. False with `*error` set
  // when the list cannot be opened.
  bool AddList(const std::string& list, bool nul, std::string* error);

  // The next input; false at the end.
  bool Next(Input* input);

  // Inputs given out so far, and whether that is all of them; read from
  // any thread while one thread calls Next.
  size_t listed() const { return listed_.load(std::memory_order_relaxed); }
  bool complete() const { return complete_.load(std::memory_order_relaxed); }

 private:
  struct Folder;  // a folder being walked
  struct List;    // a name list being read

  // Gives `name` as the next input, or starts walking it.
  bool NextInput(Input* input);
  bool Take(std::string name, bool named, bool follow, Input* input);
  bool NextFromWalk(Input* input);
  bool Enter(const std::string& path, const host::Entry& entry, Input* input);

  std::vector<std::string> names_;
  size_t next_name_ = 0;
  std::vector<std::unique_ptr<List>> lists_;
  size_t next_list_ = 0;
  WalkOptions options_;
  std::vector<std::unique_ptr<Folder>> walk_;        // the folders being walked, innermost last
  std::set<std::pair<uint64_t, uint64_t>> visited_;  // with -L: every folder entered this run
  std::atomic<size_t> listed_{0};
  std::atomic<bool> complete_{false};
};

}  // namespace sorn::cli

#endif  // SORN_TOOLS_COMMON_INPUTS_H_
