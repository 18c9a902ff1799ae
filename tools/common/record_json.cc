#include "record_json.h"

#include <cmath>
#include <string_view>
#include <type_traits>
#include <vector>

#include "explain_text.h"
#include "names.h"
#include "pack/pack_format.h"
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

// Calls `f` with each PRONOM identifier of `field`, shown by the text rule.
template <class F>
void ForEachPuid(std::string_view field, F f) {
  if (field.empty()) return;
  std::vector<std::string_view> puids;
  if (!pack::SplitPuids(field, &puids)) puids = {field};
  for (std::string_view p : puids) f(text::Escape(p));
}

}  // namespace

std::vector<std::string> PuidList(std::string_view field) {
  std::vector<std::string> list;
  ForEachPuid(field, [&list](std::string&& p) { list.push_back(std::move(p)); });
  return list;
}

namespace {

// The record is written by one template: through the sink's virtual calls
// for any sink, and with them resolved at compile time for text, which
// every line of --json is.
// IsUtf8, at once for the common names that are ASCII.
bool Utf8(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return IsUtf8(text);
  }
  return true;
}

// A name, a detail: a text that is UTF-8 stands as it is (JSON escapes its
// control characters); any other is shown by the text rule.
template <class Out>
void Shown(const std::string& text, Out& out) {
  if (Utf8(text)) {
    out.String(text);
  } else {
    out.String(EscapeName(text));
  }
}

// The members of a candidate that its definition fixes, "id" to "puid".
template <class Out>
void FormatMembers(const Format& f, Out& out) {
  out.Key("id");
  if (f.id.empty()) {
    out.Null();
  } else {
    out.String(text::Escape(f.id));
  }
  out.Key("type");
  out.String(text::Escape(f.type));
  out.Key("ext");
  out.String(text::Escape(f.ext));
  out.Key("mime");
  if (f.has_mime) {
    out.String(text::Escape(f.mime));
  } else {
    out.Null();
  }
  out.Key("puid");
  out.BeginArray();
  ForEachPuid(f.puid, [&out](const std::string& p) { out.String(p); });
  out.EndArray();
}

// Those members as text, made once for each definition of a pack in each
// thread: a record names few formats, again and again. Kept for the last
// pack seen, known by its address and its SHA-256 (an address used again
// by a pack of other contents is told by the digest).
const std::string& FormatMembersText(const Pack* pack, std::string_view sha256, const Format& f) {
  thread_local struct {
    const Pack* pack = nullptr;
    std::string sha256;
    std::vector<std::string> by_definition;
  } made;
  if (made.pack != pack || made.sha256 != sha256) {
    made.pack = pack;
    made.sha256.assign(sha256);
    made.by_definition.assign(static_cast<size_t>(pack->size()) + 1, std::string());
  }
  std::string& text = made.by_definition[static_cast<size_t>(f.definition)];
  if (text.empty()) {
    JsonWriter out(&text);
    FormatMembers(f, out);
  }
  return text;
}

// Whether `f` is the pack's own format of its definition: the same views.
bool FieldsOfThePack(const Pack& pack, const Format& f) {
  if (f.definition <= 0 || f.definition > pack.size()) return false;
  const Format& own = pack.format(f.definition);
  const auto same = [](std::string_view a, std::string_view b) {
    return a.data() == b.data() && a.size() == b.size();
  };
  return same(own.id, f.id) && same(own.type, f.type) && same(own.ext, f.ext) &&
         same(own.mime, f.mime) && same(own.puid, f.puid) && own.has_mime == f.has_mime;
}

template <class Out>
void Candidates(const Result& result, const RecordOptions& o, Out& out) {
  out.BeginArray();
  for (const Candidate& c : result.candidates) {
    const Format& f = c.format;
    out.BeginObject();
    out.Key("rank");
    out.Int(c.rank);
    if constexpr (std::is_same_v<Out, JsonWriter>) {
      if (result.pack != nullptr && !o.pack_sha256.empty() && FieldsOfThePack(*result.pack, f)) {
        out.Written(FormatMembersText(result.pack, o.pack_sha256, f));
      } else {
        FormatMembers(f, out);
      }
    } else {
      FormatMembers(f, out);
    }
    out.Key("basis");
    out.String(BasisName(c.basis));
    out.Key("points");
    out.Int(c.points);
    out.Key("share");
    out.Double(std::round(c.share * 100.0) / 100.0);
    out.Key("confidence");
    WriteConfidence(c, &out);
    if (o.explain) {
      out.Key("explain");
      if (c.basis == Candidate::Basis::kText) {
        WriteTextExplain(c, &out);
      } else if (c.traced) {
        WriteExplain(c.trace, &out);
      } else {
        out.Null();
      }
      // A candidate of no definition: why it leads, in words.
      if (!c.trace.layer.empty()) {
        out.Key("why");
        out.String(c.trace.layer);
      }
    }
    out.EndObject();
  }
  out.EndArray();
}

// With -z, where a level could not be looked inside: why.
template <class Out>
void InnerError(const std::string& why, Out& out) {
  out.BeginObject();
  out.Key("status");
  out.String("error");
  out.Key("detail");
  Shown(why, out);
  out.EndObject();
}

// With -z: the contents inside, each level in the one before.
template <class Out>
void Inner(const Report& r, size_t level, const RecordOptions& o, Out& out) {
  const Report::Inner& in = r.inner[level];
  out.BeginObject();
  out.Key("status");
  out.String(in.result.candidates.empty() ? "unknown" : "identified");
  out.Key("size");
  out.Uint(in.result.size);
  out.Key("cut");
  out.Bool(in.cut);
  out.Key("total_points");
  out.Int(in.result.total_points);
  out.Key("candidates");
  Candidates(in.result, o, out);
  if (level + 1 < r.inner.size()) {
    out.Key("inner");
    Inner(r, level + 1, o, out);
  } else if (!r.inner_error.empty()) {
    out.Key("inner");
    InnerError(r.inner_error, out);
  }
  out.EndObject();
}

template <class Out>
void Record(const Report& r, const RecordOptions& o, Out& out) {
  // A name that is not UTF-8 has its exact bytes in "file_base64" too.
  const std::string stdin_name = "-";
  const std::string& file = r.is_stdin ? stdin_name : r.path;
  out.BeginObject();
  out.Key("file");
  if (Utf8(file)) {
    out.String(file);
  } else {
    out.String(EscapeName(file));
    out.Key("file_base64");
    out.String(Base64(file));
  }
  if (!r.inside.empty()) {
    // A member: the names of what holds it, each shown by the same rule.
    out.Key("inside");
    out.BeginArray();
    for (const std::string& holder : r.inside) Shown(holder, out);
    out.EndArray();
  }
  out.Key("status");
  out.String(StatusName(r.kind));
  if (!r.inside.empty()) {
    out.Key("member_size");
    if (r.member_size >= 0) {
      out.Int(r.member_size);
    } else {
      out.Null();
    }
  }
  if (!r.detail.empty()) {
    out.Key("detail");
    Shown(r.detail, out);
  }
  if (r.kind == Report::Kind::kIdentified || r.kind == Report::Kind::kUnknown) {
    out.Key("size");
    out.Uint(r.result.size);
    out.Key("total_points");
    out.Int(r.result.total_points);
    out.Key("candidates");
    Candidates(r.result, o, out);
    if (r.result.text.checked) {
      const TextInfo& t = r.result.text;
      out.Key("text");
      out.BeginObject();
      out.Key("encoding");
      out.String(t.encoding);
      out.Key("bom");
      out.Bool(t.bom);
      out.Key("line_endings");
      if (t.line_endings.empty()) {
        out.Null();
      } else {
        out.String(t.line_endings);
      }
      out.EndObject();
    }
    if (!r.inner.empty()) {
      out.Key("inner");
      Inner(r, 0, o, out);
    } else if (!r.inner_error.empty()) {
      out.Key("inner");
      InnerError(r.inner_error, out);
    }
    if (!r.inside.empty()) {
      out.Key("cut");
      out.Bool(r.member_cut);
    }
    if (r.walk.archive) {
      out.Key("members");
      out.BeginObject();
      out.Key("count");
      out.Uint(r.walk.members);
      out.Key("bytes");
      out.Uint(r.walk.bytes);
      out.Key("stopped");
      if (r.walk.stopped.empty()) {
        out.Null();
      } else {
        out.String(r.walk.stopped);
      }
      out.EndObject();
    }
    if (!o.pack_sha256.empty() && (r.result.pack || o.pack_definitions >= 0)) {
      out.Key("pack");
      out.BeginObject();
      out.Key("definitions");
      out.Int(r.result.pack ? r.result.pack->size() : o.pack_definitions);
      out.Key("sha256");
      out.String(o.pack_sha256);
      out.EndObject();
    }
    if (o.check_ext && !r.is_stdin) {
      out.Key("ext_mismatch");
      out.Bool(r.ext_mismatch);
    }
  }
  out.EndObject();
}

}  // namespace

void WriteRecord(const Report& report, const RecordOptions& options, JsonSink* out) {
  Record(report, options, *out);
}

void AppendRecordLine(const Report& report, const RecordOptions& options, std::string* line) {
  JsonWriter out(line);
  Record(report, options, out);
  line->push_back('\n');
}

std::string RecordLine(const Report& report, const RecordOptions& options) {
  std::string line;
  AppendRecordLine(report, options, &line);
  return line;
}

}  // namespace sorn::cli
