// What GET /metrics reports, in the Prometheus text format: requests by
// endpoint and status, bytes received, connections, the latency of
// identifications, reloads, and the identity of the pack being served.
#ifndef SORN_TOOLS_SERVE_METRICS_H_
#define SORN_TOOLS_SERVE_METRICS_H_

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace sorn::serve {

struct LoadedPack;

enum class Endpoint { kPage, kIdentify, kFormats, kHealth, kMetrics, kReload, kOther };
inline constexpr int kEndpointCount = 7;
const char* EndpointName(Endpoint e);

class Metrics {
 public:
  // Upper bounds of the latency histogram, in seconds.
  static constexpr std::array<double, 14> kBuckets = {
      0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 5};

  void CountRequest(Endpoint endpoint, int status);
  void AddReceived(uint64_t bytes) { received_.fetch_add(bytes, std::memory_order_relaxed); }
  void ObserveIdentification(double seconds);
  void ConnectionOpened() { open_.fetch_add(1, std::memory_order_relaxed); }
  void ConnectionClosed() { open_.fetch_sub(1, std::memory_order_relaxed); }
  void ConnectionRefused() { refused_.fetch_add(1, std::memory_order_relaxed); }
  // A connection closed to make room for a new one: it waited for a
  // request (idle) or received a body slowly.
  void ConnectionEvicted(bool idle) {
    (idle ? evicted_idle_ : evicted_slow_).fetch_add(1, std::memory_order_relaxed);
  }
  void CountReload(bool ok) { (ok ? reloads_ok_ : reloads_failed_).fetch_add(1); }

  std::string Text(const LoadedPack& pack) const;

 private:
  mutable std::mutex mu_;
  std::map<std::pair<int, int>, uint64_t> requests_;  // (endpoint, status)
  std::array<uint64_t, kBuckets.size()> bucket_counts_{};
  uint64_t observations_ = 0;
  double observed_seconds_ = 0;
  std::atomic<uint64_t> received_{0};
  std::atomic<int64_t> open_{0};
  std::atomic<uint64_t> refused_{0};
  std::atomic<uint64_t> evicted_idle_{0};
  std::atomic<uint64_t> evicted_slow_{0};
  std::atomic<uint64_t> reloads_ok_{0};
  std::atomic<uint64_t> reloads_failed_{0};
};

}  // namespace sorn::serve

#endif  // SORN_TOOLS_SERVE_METRICS_H_
