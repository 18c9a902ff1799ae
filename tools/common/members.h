// -Z, --look-inside: the members of archives (ZIP and every ZIP-based
// format, TAR, 7z, CPIO, AR, ISO 9660, RAR, CAB, XAR, LHA, and any of these
// inside a compressed stream), each identified by the same identifier as a
// file, from a stream source that keeps its head and bounded tail: a
// member is never held whole in memory and nothing is written to disk. A
// member's name is only ever shown, never opened.
//
// A member that is itself an archive is walked as it is read (up to the
// depth limit), so its own members come before it; every archive's record
// follows those of its members. Bounded per file: members counted over
// every level, decompressed bytes read over every level; the walk ends at
// either cap and says so.
#ifndef SORN_TOOLS_COMMON_MEMBERS_H_
#define SORN_TOOLS_COMMON_MEMBERS_H_

#include <cstdint>
#include <functional>
#include <string>

#include "report.h"
#include "sorn/identifier.h"

namespace sorn::cli {

struct InsideOptions {
  // The caps.
  int depth = 3;                       // levels of archives looked into
  uint64_t members = 10000;            // members of one file, every level
  uint64_t bytes = uint64_t{1} << 30;  // decompressed bytes of one file, every level
  // Threads that identify members while the walk decompresses the next;
  // 0: each is identified on the walking thread.
  int threads = 0;
  // As --check-ext marks files: a member whose name's extension fits none
  // of its candidates (with check_ext_all, also one of no known type).
  bool check_ext = false;
  bool check_ext_all = false;
};

// Why -Z looks into no archive in this build (one line), or null when it
// does.
const char* InsideUnavailable();

// Walks the members of `source`, the contents of the file `path`, and hands
// each member's report to `emit` (its path the member's name, its `inside`
// the chain of what holds it). Returns how the walk went; a source that is
// no archive walks nothing.
Report::Walk WalkInside(const Identifier& identifier, const Request& request, Source& source,
                        const std::string& path, const InsideOptions& options,
                        const std::function<void(Report&&)>& emit);

}  // namespace sorn::cli

#endif  // SORN_TOOLS_COMMON_MEMBERS_H_
