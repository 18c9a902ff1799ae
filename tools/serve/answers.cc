/*
 * Turns pack data, health facts and identification results into reply bodies and report records.
 * The reply builders write JSON straight into the body of the reply they return and end it with a
 * newline; those that describe a pack also copy its hash into the reply. For a file,
 * IdentifyReport runs the identifier and passes a successful report through Finish, and
 * AppendRecord then renders it as one line. Nothing is kept between calls: the pack comes in as an
 * argument each time.
 */
#include "answers.h"

#include <chrono>

#include "ext_check.h"
#include "record_json.h"
#include "sorn/version.h"

namespace sorn::serve {

Reply ErrorReply(int status, const std::string& message) {
  Reply r;
  r.status = status;
  cli::JsonWriter out(&r.body);
  out.BeginObject();
  out.Key("error");
  out.String(message);
  out.EndObject();
  r.body += '\n';
  return r;
}

void WritePack(const LoadedPack& p, cli::JsonSink* out) {
  out->BeginObject();
  out->Key("sha256");
  out->String(p.sha256);
  out->Key("definitions");
  out->Int(p.pack->size());
  out->Key("bytes");
  out->Uint(p.pack->byte_size());
  out->Key("source");
  out->String(p.source);
  out->EndObject();
}

Reply FormatsReply(const LoadedPack& p) {
  Reply r;
  cli::JsonWriter out(&r.body);
  const auto text_or_null = [&out](bool has, std::string_view t) {
    if (has) {
      out.String(ToUtf8(t));
    } else {
      out.Null();
    }
  };
  out.BeginObject();
  out.Key("pack");
  WritePack(p, &out);
  out.Key("formats");
  out.BeginArray();
  // Definitions are numbered from 1, so the last index equals size(): a pack of three gives 1, 2
  // and 3.
  for (int32_t d = 1; d <= p.pack->size(); ++d) {
    const Format& f = p.pack->format(d);
    out.BeginObject();
    out.Key("definition");
    out.Int(d);
    out.Key("id");
    text_or_null(!f.id.empty(), f.id);
    out.Key("type");
    out.String(ToUtf8(f.type));
    out.Key("ext");
    out.String(ToUtf8(f.ext));
    out.Key("mime");
    // Unlike the identifier, which is null when empty, this goes by has_mime, so a MIME type that
    // is present but empty stays a string.
    text_or_null(f.has_mime, f.mime);
    out.Key("puid");
    out.BeginArray();
    for (const std::string& puid : cli::PuidList(f.puid)) out.String(puid);
    out.EndArray();
    out.EndObject();
  }
  out.EndArray();
  out.EndObject();
  r.body += '\n';
  r.pack_sha256 = p.sha256;
  return r;
}

Reply HealthReply(const LoadedPack& p, const HealthFacts& facts) {
  Reply r;
  cli::JsonWriter out(&r.body);
  out.BeginObject();
  out.Key("status");
  out.String("ok");
  out.Key("version");
  out.String(kLibVersionText);
  out.Key("pack");
  WritePack(p, &out);
  out.Key("max_body");
  out.Uint(facts.max_body);
  out.Key("root");
  out.Bool(facts.root);
  out.Key("uptime_seconds");
  // The cast drops the fraction: 59.9 seconds are shown as 59.
  out.Int(static_cast<int64_t>(facts.uptime_seconds));
  out.EndObject();
  r.body += '\n';
  r.pack_sha256 = p.sha256;
  return r;
}

cli::Report IdentifyReport(Source& source, const std::string* name, const IdentifyParams& params,
                           const LoadedPack& pack, Metrics* metrics) {
  cli::Report r;
  r.is_stdin = name == nullptr;
  if (name != nullptr) r.path = *name;
  const auto start = std::chrono::steady_clock::now();
  r.result = pack.identifier.Identify(source, RequestOf(params));
  // Failed identifications are timed too, since the status is looked at only afterwards; a null
  // `metrics` skips the measurement.
  if (metrics != nullptr) {
    metrics->ObserveIdentification(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  if (!r.result.status.ok()) {
    r.kind = cli::Report::Kind::kError;
    r.detail = r.result.status.message();
    return r;
  }
  r.kind =
      r.result.candidates.empty() ? cli::Report::Kind::kUnknown : cli::Report::Kind::kIdentified;
  Finish(params, &r);
  return r;
}

Request RequestOf(const IdentifyParams& params) {
  Request request;
  // Without explain no candidate is traced. With it, top = 5 traces five, and an unset top (0)
  // becomes -1, which traces all.
  request.trace_top = params.explain ? (params.top > 0 ? params.top : -1) : 0;
  return request;
}

// The extension is checked before the cut, so with top = 1 a name that fits only the second
// candidate is not marked as a mismatch.
void Finish(const IdentifyParams& params, cli::Report* report) {
  cli::Report& r = *report;
  // As sorn --check-ext marks: a file of some known type whose name fits
  // none of its candidates.
  if (!r.is_stdin && r.kind == cli::Report::Kind::kIdentified) {
    r.ext_mismatch = !cli::ExtensionFits(r.path, r);
  }
  // Testing for a positive top first keeps a negative value from turning into a huge size_t.
  if (params.top > 0 && r.result.candidates.size() > static_cast<size_t>(params.top)) {
    r.result.candidates.resize(static_cast<size_t>(params.top));
  }
}

void AppendRecord(const cli::Report& report, const IdentifyParams& params, const LoadedPack& pack,
                  std::string* out) {
  cli::AppendRecordLine(report, {params.explain, !report.is_stdin, pack.sha256}, out);
}

}  // namespace sorn::serve
