// What to identify: the names given on the command line and in name lists,
// with folders walked in name order when asked.
#ifndef SORN_TOOLS_SORN_INPUTS_H_
#define SORN_TOOLS_SORN_INPUTS_H_

#include <string>
#include <vector>

namespace sorn::cli {

struct Input {
  std::string path;
  bool is_stdin = false;  // the name "-"
  // Named directly, not found by a walk: only such a name is read when it
  // is a pipe.
  bool named = true;
  // Named directly, or found by a walk with -L: a symbolic link is
  // followed. Otherwise the entry is looked at as it stands.
  bool follow = true;
  // Set when the walk could not read this folder: the reason.
  std::string error;
  // Set when the walk left this entry out on purpose: why.
  std::string skipped;
};

struct WalkOptions {
  bool recursive = false;     // -r: walk folders
  bool follow_links = false;  // -L: follow symbolic links during a walk
};

// Appends the inputs of one name: the name itself, or, for a folder with
// -r, every entry below it, depth first and in byte order of the names.
void AddInputs(std::string name, const WalkOptions& options, std::vector<Input>* out);

// Reads a list of names, one a line (or NUL-separated with `nul`), from the
// file `list` or, for "-", from standard input. Empty names are dropped.
// False with `*error` set when the list cannot be read.
bool ReadNameList(const std::string& list, bool nul, std::vector<std::string>* names,
                  std::string* error);

}  // namespace sorn::cli

#endif  // SORN_TOOLS_SORN_INPUTS_H_
