// The identifier's command line.
#ifndef SORN_TOOLS_SORN_ARGS_H_
#define SORN_TOOLS_SORN_ARGS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "members.h"
#include "output.h"

namespace sorn::cli {

struct Options {
  std::vector<std::string> names;      // PATH... as given
  std::vector<std::string> lists;      // -f LIST
  bool nul_names = false;              // -0
  bool recursive = false;              // -r
  bool follow_links = false;           // -L
  std::string pack_folder;             // -d FOLDER
  std::string pack_file;               // --pack FILE
  std::vector<std::string> pack_adds;  // --pack-add FILE, once per option
  OutputFormat format = OutputFormat::kText;
  Field field = Field::kAll;
  bool brief = false;
  int32_t top = 1;          // -n N; 0 means --all
  bool multi_line = false;  // -n or --all given: candidates under the file
  bool explain = false;
  bool check_ext = false;
  bool check_ext_all = false;  // --check-ext=all: files of no known type too
  int32_t jobs = 0;            // 0: one per core
  bool quiet = false;
  bool summary = false;
  bool special_files = false;  // -s
  bool uncompress = false;     // -z
  bool look_inside = false;    // -Z: the members of archives
  InsideOptions inside;        // --inside-depth, --inside-members, --inside-bytes
  bool pack_only = false;      // --pack-only: no text layer
  bool mime_encoding = false;  // -i, --mime-encoding
};

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUnreadable = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitExtMismatch = 3;
inline constexpr int kExitOutput = 4;  // standard output could not be written

// What the writers take of the options.
OutputOptions OutputOptionsOf(const Options& options);

// Parses the command line into `*options`. Returns -1 to go on, or the exit
// status to end with at once (--help and --version: 0; a usage error: 2,
// with the message on standard error). `version` makes the --version text.
int ParseArgs(int argc, char** argv, const std::function<std::string()>& version, Options* options);

}  // namespace sorn::cli

#endif  // SORN_TOOLS_SORN_ARGS_H_
