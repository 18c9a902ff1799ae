#include "answers.h"

#include <chrono>

#include "ext_check.h"
#include "record_json.h"
#include "sorn/version.h"

namespace sorn::serve {

std::string JsonText(const nlohmann::ordered_json& j) {
  std::string s = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  s += '\n';
  return s;
}

Reply ErrorReply(int status, const std::string& message) {
  Reply r;
  r.status = status;
  r.body = JsonText({{"error", message}});
  return r;
}

nlohmann::ordered_json PackJson(const LoadedPack& p) {
  return {{"sha256", p.sha256},
          {"definitions", p.pack->size()},
          {"bytes", p.pack->byte_size()},
          {"source", p.source}};
}

Reply FormatsReply(const LoadedPack& p) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (int32_t d = 1; d <= p.pack->size(); ++d) {
    const Format& f = p.pack->format(d);
    const auto text_or_null = [](bool has, std::string_view t) {
      return has ? nlohmann::ordered_json(ToUtf8(t)) : nlohmann::ordered_json(nullptr);
    };
    list.push_back({{"definition", d},
                    {"id", text_or_null(!f.id.empty(), f.id)},
                    {"type", ToUtf8(f.type)},
                    {"ext", ToUtf8(f.ext)},
                    {"mime", text_or_null(f.has_mime, f.mime)}});
  }
  Reply r;
  r.body = JsonText({{"pack", PackJson(p)}, {"formats", std::move(list)}});
  r.pack_sha256 = p.sha256;
  return r;
}

Reply HealthReply(const LoadedPack& p, const HealthFacts& facts) {
  Reply r;
  r.body = JsonText({{"status", "ok"},
                     {"version", kLibVersionText},
                     {"pack", PackJson(p)},
                     {"max_body", facts.max_body},
                     {"root", facts.root},
                     {"uptime_seconds", static_cast<int64_t>(facts.uptime_seconds)}});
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
  request.trace_top = params.explain ? (params.top > 0 ? params.top : -1) : 0;
  return request;
}

void Finish(const IdentifyParams& params, cli::Report* report) {
  cli::Report& r = *report;
  // As sorn --check-ext marks: a file of some known type whose name fits
  // none of its candidates.
  if (!r.is_stdin && r.kind == cli::Report::Kind::kIdentified) {
    r.ext_mismatch = !cli::ExtensionFits(r.path, r);
  }
  if (params.top > 0 && r.result.candidates.size() > static_cast<size_t>(params.top)) {
    r.result.candidates.resize(static_cast<size_t>(params.top));
  }
}

nlohmann::ordered_json Record(const cli::Report& report, const IdentifyParams& params,
                              const LoadedPack& pack) {
  return cli::RecordJson(report, {params.explain, !report.is_stdin, pack.sha256});
}

}  // namespace sorn::serve
