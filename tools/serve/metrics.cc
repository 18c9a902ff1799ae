/*
 * Keeps the server's counters and renders them as one text page. Request counts and the histogram
 * change under a mutex, because several fields must agree with each other. The other values are
 * separate atomics, read one at a time, so two of them on a page may come from slightly different
 * moments. Text takes the mutex before the first count and holds it to the end.
 */
#include "metrics.h"

#include <cstdio>

#include "pack_slot.h"

namespace sorn::serve {
namespace {

// A label value as the text format quotes it.
std::string Label(const std::string& v) {
  std::string out;
  for (const char c : v) {
    // Backslash, quote and line break would end or garble a quoted value: a"b becomes a\"b, and a
    // line break becomes a backslash and an n, which keeps the sample on one line.
    if (c == '\\' || c == '"') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out;
}

std::string Number(double v) {
  char text[32];
  // At most nine significant digits, without trailing zeros: 0.00025 stays 0.00025 and 5.0 becomes
  // 5. Even a negative number with a three-digit exponent fits the 32 bytes.
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

}  // namespace

const char* EndpointName(Endpoint e) {
  switch (e) {
    case Endpoint::kPage:
      return "page";
    case Endpoint::kIdentify:
      return "identify";
    case Endpoint::kFormats:
      return "formats";
    case Endpoint::kHealth:
      return "health";
    case Endpoint::kMetrics:
      return "metrics";
    case Endpoint::kReload:
      return "reload";
    case Endpoint::kOther:
      // Leaves the switch instead of returning, so a number outside the enumeration, cast back
      // from a map key, would also be named "other".
      break;
  }
  return "other";
}

void Metrics::CountRequest(Endpoint endpoint, int status) {
  std::lock_guard lock(mu_);
  // The first request with a pair creates its count at zero, so pairs that have not occurred have
  // no line on the page.
  ++requests_[{static_cast<int>(endpoint), status}];
}

void Metrics::ObserveIdentification(double seconds) {
  std::lock_guard lock(mu_);
  for (size_t i = 0; i < kBuckets.size(); ++i) {
    // Buckets are cumulative, as the format requires: 0.003 seconds adds one to the 0.005 bucket
    // and to each larger one. An observation of 7 seconds adds to none of them and shows only in
    // +Inf.
    if (seconds <= kBuckets[i]) ++bucket_counts_[i];
  }
  ++observations_;
  observed_seconds_ += seconds;
}

std::string Metrics::Text(const LoadedPack& pack) const {
  std::string t;
  t += "# HELP sorn_http_requests_total Requests answered, by endpoint and status.\n";
  t += "# TYPE sorn_http_requests_total counter\n";
  std::lock_guard lock(mu_);
  // The map is sorted by endpoint, then status, so the lines keep a stable order from one page to
  // the next.
  for (const auto& [key, count] : requests_) {
    t += "sorn_http_requests_total{endpoint=\"";
    t += EndpointName(static_cast<Endpoint>(key.first));
    t += "\",status=\"" + std::to_string(key.second) + "\"} " + std::to_string(count) + "\n";
  }
  t += "# HELP sorn_http_received_bytes_total Bytes of request bodies received.\n";
  t += "# TYPE sorn_http_received_bytes_total counter\n";
  t += "sorn_http_received_bytes_total " + std::to_string(received_.load()) + "\n";
  t += "# HELP sorn_http_connections_open Connections open now.\n";
  t += "# TYPE sorn_http_connections_open gauge\n";
  t += "sorn_http_connections_open " + std::to_string(open_.load()) + "\n";
  t += "# HELP sorn_http_connections_refused_total Connections refused with 503 (too many open).\n";
  t += "# TYPE sorn_http_connections_refused_total counter\n";
  t += "sorn_http_connections_refused_total " + std::to_string(refused_.load()) + "\n";
  t += "# HELP sorn_http_connections_evicted_total Connections closed at the cap to make room: "
       "idle ones waiting for a request, slow ones receiving a body.\n";
  t += "# TYPE sorn_http_connections_evicted_total counter\n";
  t += "sorn_http_connections_evicted_total{reason=\"idle\"} " +
       std::to_string(evicted_idle_.load()) + "\n";
  t += "sorn_http_connections_evicted_total{reason=\"slow\"} " +
       std::to_string(evicted_slow_.load()) + "\n";
  t += "# HELP sorn_identification_seconds Time to identify one file, once its bytes are in.\n";
  t += "# TYPE sorn_identification_seconds histogram\n";
  for (size_t i = 0; i < kBuckets.size(); ++i) {
    t += "sorn_identification_seconds_bucket{le=\"" + Number(kBuckets[i]) + "\"} " +
         std::to_string(bucket_counts_[i]) + "\n";
  }
  // The +Inf bucket must equal the count line below, so both print `observations_`.
  t += "sorn_identification_seconds_bucket{le=\"+Inf\"} " + std::to_string(observations_) + "\n";
  t += "sorn_identification_seconds_sum " + Number(observed_seconds_) + "\n";
  t += "sorn_identification_seconds_count " + std::to_string(observations_) + "\n";
  t += "# HELP sorn_pack_reloads_total Pack reloads, by result.\n";
  t += "# TYPE sorn_pack_reloads_total counter\n";
  t += "sorn_pack_reloads_total{result=\"ok\"} " + std::to_string(reloads_ok_.load()) + "\n";
  t +=
      "sorn_pack_reloads_total{result=\"failed\"} " + std::to_string(reloads_failed_.load()) + "\n";
  t += "# HELP sorn_pack_info The pack being served.\n";
  t += "# TYPE sorn_pack_info gauge\n";
  // The value is fixed at 1 and the facts are in the labels. The source can be a file path with
  // any characters in it, hence the escaping.
  t += "sorn_pack_info{sha256=\"" + pack.sha256 + "\",definitions=\"" +
       std::to_string(pack.pack->size()) + "\",source=\"" + Label(pack.source) + "\"} 1\n";
  return t;
}

}  // namespace sorn::serve
