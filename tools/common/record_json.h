// The record of one identification as JSON: what `sorn --json` prints for
// a file, one object a line, and what every other host (the server, the
// Python package) gives for the same bytes. The keys are written here only.
#ifndef SORN_TOOLS_COMMON_RECORD_JSON_H_
#define SORN_TOOLS_COMMON_RECORD_JSON_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "json_writer.h"
#include "report.h"

namespace sorn::cli {

struct RecordOptions {
  bool explain = false;    // each candidate's "explain" (its trace)
  bool check_ext = false;  // "ext_mismatch"
  // The identity of the pack that made the results ("pack": definitions
  // and SHA-256), worked out once by the host, which keeps the text alive
  // while it writes; left out when empty.
  std::string_view pack_sha256;
  // Its definitions when the result holds no pack (a result rebuilt from
  // what it was saved as); -1: the result's pack's, if it has one.
  int32_t pack_definitions = -1;
};

// The report's "status" word: identified, unknown, folder, link, special,
// skipped, error.
const char* StatusName(Report::Kind kind);

// A format's PRONOM identifiers ("puid"), each shown by the text rule; none
// for an empty field. A field that is no list of identifiers (from a pack
// made elsewhere) is one item, as it stands.
std::vector<std::string> PuidList(std::string_view field);

// The record, value by value, to `out` (the Python package makes its dict
// so, with the keys and values of the line below by construction).
void WriteRecord(const Report& report, const RecordOptions& options, JsonSink* out);

// The record as one line of JSON Lines, ending in a newline: appended to
// `*line`, or returned.
void AppendRecordLine(const Report& report, const RecordOptions& options, std::string* line);
std::string RecordLine(const Report& report, const RecordOptions& options);

}  // namespace sorn::cli

#endif  // SORN_TOOLS_COMMON_RECORD_JSON_H_
