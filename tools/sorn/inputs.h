// What to identify: the names given on the command line and in name lists,
// with folders walked in name order when asked.
#ifndef SORN_TOOLS_SORN_INPUTS_H_
#define SORN_TOOLS_SORN_INPUTS_H_

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace sorn::cli {

struct Input {
  // The name; the byte after it is NUL. Its bytes belong to the InputList.
  std::string_view path;
  bool is_stdin = false;  // the name "-"
  // Named directly, not found by a walk: only such a name is read when it
  // is a pipe.
  bool named = true;
  // Named directly, or found by a walk with -L: a symbolic link is
  // followed. Otherwise the entry is looked at as it stands.
  bool follow = true;
  // Set when the walk could not read this folder: the reason.
  std::string_view error;
  // Set when the walk left this entry out on purpose: why.
  std::string_view skipped;
};

struct WalkOptions {
  bool recursive = false;     // -r: walk folders
  bool follow_links = false;  // -L: follow symbolic links during a walk
};

// The inputs in order, with the bytes of their names. A name list is kept
// as read, its names cut apart in place, so a list of many names costs
// little more memory than its own bytes.
class InputList {
 public:
  // Appends the inputs of one name: the name itself ("-" is standard
  // input), or, for a folder with -r, every entry below it, depth first and
  // in byte order of the names.
  void Add(std::string_view name, const WalkOptions& options);

  // Reads a list of names, one a line (or NUL-separated with `nul`), from
  // the file `list` or, for "-", from standard input, and adds each name.
  // Empty names are dropped; a listed "-" is a file of that name. False
  // with `*error` set (and nothing added) when the list cannot be read.
  bool AddList(const std::string& list, bool nul, const WalkOptions& options, std::string* error);

  const std::vector<Input>& items() const { return items_; }

 private:
  friend class Walker;
  // Keeps `text` for as long as the list lives; the view is stable.
  std::string_view Keep(std::string text);
  void AddNamed(std::string_view name, const WalkOptions& options);

  std::vector<Input> items_;
  std::deque<std::string> kept_;  // never moved once added
};

}  // namespace sorn::cli

#endif  // SORN_TOOLS_SORN_INPUTS_H_
