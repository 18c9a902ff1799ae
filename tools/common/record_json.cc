#include "record_json.h"

#include <cmath>

#include "explain_text.h"
#include "names.h"
#include "text/text_codec.h"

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
    case Report::Kind::kEncrypted:
      return "encrypted";
  }
  return "";
}

namespace {

nlohmann::ordered_json Candidates(const Result& result, const RecordOptions& o) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Candidate& c : result.candidates) {
    const Format& f = c.format;
    nlohmann::ordered_json cj = {
        {"rank", c.rank},
        {"id", f.id.empty() ? nlohmann::ordered_json(nullptr)
                            : nlohmann::ordered_json(text::Escape(f.id))},
        {"type", text::Escape(f.type)},
        {"ext", text::Escape(f.ext)},
        {"mime", f.has_mime ? nlohmann::ordered_json(text::Escape(f.mime)) : nullptr},
        {"basis", std::string(BasisName(c.basis))},
        {"points", c.points},
        {"share", std::round(c.share * 100.0) / 100.0},
        {"confidence", ConfidenceJson(c)}};
    if (o.explain) {
      cj["explain"] = c.basis == Candidate::Basis::kText ? TextExplainJson(c)
                      : c.traced                         ? ExplainJson(c.trace)
                                                         : nlohmann::ordered_json();
      // A candidate of no definition: why it leads, in words.
      if (!c.trace.layer.empty()) cj["why"] = c.trace.layer;
    }
    list.push_back(std::move(cj));
  }
  return list;
}

// With -z: the contents inside, each level in the one before.
nlohmann::ordered_json InnerJson(const std::vector<Report::Inner>& inner, size_t level,
                                 const RecordOptions& o) {
  const Report::Inner& in = inner[level];
  nlohmann::ordered_json j = {{"status", in.result.candidates.empty() ? "unknown" : "identified"},
                              {"size", in.result.size},
                              {"cut", in.cut},
                              {"total_points", in.result.total_points},
                              {"candidates", Candidates(in.result, o)}};
  if (level + 1 < inner.size()) j["inner"] = InnerJson(inner, level + 1, o);
  return j;
}

}  // namespace

nlohmann::ordered_json RecordJson(const Report& r, const RecordOptions& o) {
  // A name that is UTF-8 stands as it is (JSON escapes its control
  // characters); any other is shown by the text rule, with its exact bytes
  // in "file_base64".
  const std::string file = r.is_stdin ? "-" : r.path;
  const bool plain = IsUtf8(file);
  nlohmann::ordered_json j = {{"file", plain ? file : EscapeName(file)}};
  if (!plain) j["file_base64"] = Base64(file);
  if (!r.inside.empty()) {
    // A member: the names of what holds it, each shown by the same rule.
    nlohmann::ordered_json chain = nlohmann::ordered_json::array();
    for (const std::string& holder : r.inside) {
      chain.push_back(IsUtf8(holder) ? holder : EscapeName(holder));
    }
    j["inside"] = std::move(chain);
  }
  j["status"] = StatusName(r.kind);
  if (!r.inside.empty()) {
    j["member_size"] = r.member_size >= 0 ? nlohmann::ordered_json(r.member_size)
                                          : nlohmann::ordered_json(nullptr);
  }
  if (!r.detail.empty()) j["detail"] = IsUtf8(r.detail) ? r.detail : EscapeName(r.detail);
  if (r.kind == Report::Kind::kIdentified || r.kind == Report::Kind::kUnknown) {
    j["size"] = r.result.size;
    j["total_points"] = r.result.total_points;
    j["candidates"] = Candidates(r.result, o);
    if (r.result.text.checked) {
      const TextInfo& t = r.result.text;
      j["text"] = {{"encoding", std::string(t.encoding)},
                   {"bom", t.bom},
                   {"line_endings", t.line_endings.empty()
                                        ? nlohmann::ordered_json(nullptr)
                                        : nlohmann::ordered_json(std::string(t.line_endings))}};
    }
    if (!r.inner.empty()) j["inner"] = InnerJson(r.inner, 0, o);
    if (!r.inside.empty()) j["cut"] = r.member_cut;
    if (r.walk.archive) {
      j["members"] = {{"count", r.walk.members},
                      {"bytes", r.walk.bytes},
                      {"stopped", r.walk.stopped.empty() ? nlohmann::ordered_json(nullptr)
                                                         : nlohmann::ordered_json(r.walk.stopped)}};
    }
    if (!o.pack_sha256.empty() && r.result.pack) {
      j["pack"] = {{"definitions", r.result.pack->size()}, {"sha256", o.pack_sha256}};
    }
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
