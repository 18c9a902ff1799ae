// The answers of the server as data, apart from HTTP: a status, a content
// type and a body. Every answer about a file is the record of
// record_json.h, the keys of `sorn --json`.
#ifndef SORN_TOOLS_SERVE_ANSWERS_H_
#define SORN_TOOLS_SERVE_ANSWERS_H_

#include <string>
#include <utility>
#include <vector>

#include "json_writer.h"
#include "metrics.h"
#include "pack_slot.h"
#include "query.h"
#include "report.h"
#include "sorn/source.h"

namespace sorn::serve {

inline constexpr char kJsonType[] = "application/json; charset=utf-8";
inline constexpr char kJsonLinesType[] = "application/x-ndjson; charset=utf-8";

struct Reply {
  int status = 200;
  std::string content_type = kJsonType;
  std::string body;
  std::string pack_sha256;  // the pack that made the answer, when one did
  bool close = false;       // close the connection after it: the body was left unread
  std::vector<std::pair<std::string, std::string>> headers;  // more header fields
};

// {"error": message}: every failure is answered so, never with a trace.
Reply ErrorReply(int status, const std::string& message);

// The pack's identity as answers give it: {"sha256", "definitions",
// "bytes", "source"}.
void WritePack(const LoadedPack& pack, cli::JsonSink* out);

// GET /v1/formats: every definition's index, identifier, type, extension
// and MIME type.
Reply FormatsReply(const LoadedPack& pack);

struct HealthFacts {
  uint64_t max_body = 0;
  bool root = false;
  double uptime_seconds = 0;
};
Reply HealthReply(const LoadedPack& pack, const HealthFacts& facts);

// Identifies `source` and makes its report as sorn does for a file of the
// same bytes: named `name` (its extension checked) or, without a name,
// reported as standard input is. The candidates are cut to the best
// `params.top` when it is set.
cli::Report IdentifyReport(Source& source, const std::string* name, const IdentifyParams& params,
                           const LoadedPack& pack, Metrics* metrics);

// What an identification asks for with these parameters.
Request RequestOf(const IdentifyParams& params);

// A report as the parameters want it shown: its extension checked (for a
// name) and its candidates cut to the best `params.top` when that is set.
void Finish(const IdentifyParams& params, cli::Report* report);

// The record of a report made with `pack`, with the options that the
// parameters ask for, appended to `*out` as a line (ending in a newline).
void AppendRecord(const cli::Report& report, const IdentifyParams& params, const LoadedPack& pack,
                  std::string* out);

}  // namespace sorn::serve

#endif  // SORN_TOOLS_SERVE_ANSWERS_H_
