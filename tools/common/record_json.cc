#include "record_json.h"

#include <cmath>

#include "defs/text_codec.h"
#include "explain_text.h"
#include "names.h"

namespace sorn::cli {

const char* StatusName(Report::Kind kind) {
  switch (kind) {
    case Report::Kind::kIdentified:
      return "identified";
    case Report::Kind::kUnknown:
      return "unknown";
    case Report::Kind::kFolder:
      return "folder";
    case Report::Kind::kLink:
      return "link";
    case Report::Kind::kSpecial:
      return "special";
    case Report::Kind::kSkipped:
      return "skipped";
    case Report::Kind::kError:
      return "error";
  }
  return "";
}

nlohmann::ordered_json RecordJson(const Report& r, const RecordOptions& o) {
  // A name that is UTF-8 stands as it is (JSON escapes its control
  // characters); any other is shown by the text rule, with its exact bytes
  // in "file_base64".
  const std::string file = r.is_stdin ? "-" : r.path;
  const bool plain = IsUtf8(file);
  nlohmann::ordered_json j = {{"file", plain ? file : EscapeName(file)}};
  if (!plain) j["file_base64"] = Base64(file);
  j["status"] = StatusName(r.kind);
  if (!r.detail.empty()) j["detail"] = IsUtf8(r.detail) ? r.detail : EscapeName(r.detail);
  if (r.kind == Report::Kind::kIdentified || r.kind == Report::Kind::kUnknown) {
    j["size"] = r.result.size;
    j["total_points"] = r.result.total_points;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Candidate& c : r.result.candidates) {
      const Format& f = c.format;
      nlohmann::ordered_json cj = {
          {"rank", c.rank},
          {"type", text::Escape(f.type)},
          {"ext", text::Escape(f.ext)},
          {"mime", f.has_mime ? nlohmann::ordered_json(text::Escape(f.mime)) : nullptr},
          {"points", c.points},
          {"share", std::round(c.share * 100.0) / 100.0}};
      if (o.explain) cj["explain"] = ExplainJson(c.trace);
      list.push_back(std::move(cj));
    }
    j["candidates"] = std::move(list);
    if (o.check_ext && !r.is_stdin) j["ext_mismatch"] = r.ext_mismatch;
  }
  return j;
}

std::string RecordLine(const Report& report, const RecordOptions& options) {
  std::string s = RecordJson(report, options)
                      .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  s += '\n';
  return s;
}

}  // namespace sorn::cli
