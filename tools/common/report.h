// What sorn says about one input: what it is, and for a file that was read
// the result of its identification.
#ifndef SORN_TOOLS_COMMON_REPORT_H_
#define SORN_TOOLS_COMMON_REPORT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sorn/identifier.h"

namespace sorn::cli {

struct Report {
  enum class Kind {
    kIdentified,  // matched at least one definition
    kUnknown,     // read, matched nothing
    kFolder,      // named without -r
    kLink,        // a symbolic link met during a walk, not followed
    kSpecial,     // a device, socket or pipe that is not read
    kSkipped,     // left out by the walk (a link loop)
    kError,       // could not be read
    kEncrypted,   // an archive member whose data is encrypted: not read
  };
  // What a special file is (kSpecial, or a special file read with
  // --special-files).
  enum class Special { kNone, kCharDevice, kBlockDevice, kFifo, kSocket };

  std::string path;  // as given, or as the walk joined it
  bool is_stdin = false;
  Kind kind = Kind::kUnknown;
  Special special = Special::kNone;
  std::string detail;  // the error, the link's target, the kind of special file
  Result result;       // for kIdentified and kUnknown: size, points, candidates

  // With -z, what is inside: inner[0] is the identification of the
  // decompressed contents, inner[1] of what is inside those, and so on.
  struct Inner {
    Result result;
    bool cut = false;  // the contents went on past what was decompressed
  };
  std::vector<Inner> inner;

  bool ext_mismatch = false;  // with --check-ext

  // With -Z, for a member of an archive: `path` is its name in the archive,
  // `inside` what holds it (the file's path, then each member it lies in),
  // `member_cut` says a cap stopped the reading of its bytes (it was judged
  // from those read), `member_size` is the size the archive gives it (-1
  // when it gives none).
  std::vector<std::string> inside;
  bool member_cut = false;
  int64_t member_size = -1;

  // With -Z, for a file: how the walk of its members went.
  struct Walk {
    bool archive = false;  // the file is an archive that was walked
    uint64_t members = 0;  // member reports given, every level
    uint64_t bytes = 0;    // decompressed bytes read, every level
    std::string stopped;   // what ended the walk early (a cap, damage); empty at its end
  };
  Walk walk;
};

}  // namespace sorn::cli

#endif  // SORN_TOOLS_COMMON_REPORT_H_
