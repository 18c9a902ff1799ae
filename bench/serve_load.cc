// sorn_serve_load: a bounded load run against a running `sorn serve`, or
// the same work done by starting `sorn --json` once per file, for a
// comparison. Prints the requests per second and the latency percentiles;
// exits 1 when any request failed.
//
//   sorn_serve_load --port P [--clients 64] [--requests 20000] [--seconds 120]
//                   [--server-pid PID] FILE...
//   sorn_serve_load --sorn path/to/sorn [--clients 2] [--requests 500] FILE...
//
// --slow N adds N slow connections for the length of the run, a third each
// trickling a body (a byte every 5 s), holding a keep-alive connection
// idle (a GET every 8 s) and trickling a header (a line every 2 s); each
// connects again when the server closes it. Loopback only.
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// Asio of Boost 1.74 uses std::exchange without including <utility>.
// clang-format off
#include <utility>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
// clang-format on

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "http_client.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Drives a load and measures it from the client's side. Run reads the files into memory, then
// starts client threads that draw request numbers from one shared counter and either post a file
// over their own Client connection or start a process for it through RunSorn. Each thread keeps
// its own latencies and merges them under a mutex when it ends. Slow connections, if asked for,
// run in threads of their own from before the timed part until the last client thread has been
// joined. The figures are sorted and printed only after all threads have been joined, so that part
// needs no lock.
struct File {
  std::string path;
  std::string name;  // the base name, sent as name=
  std::string bytes;
};

// One client: a keep-alive connection, opened again after the server
// closes it. False with `*error` on any failure.
class Client {
 public:
  explicit Client(uint16_t port) : port_(port) {}

  // Makes at most two attempts. The second is for a connection kept from an earlier call, which
  // the server may have closed in between; a failure on a connection opened in this call is
  // reported at once.
  bool Post(const File& f, std::string* error) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      beast::error_code ec;
      if (!socket_.is_open()) {
        socket_.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_), ec);
        if (ec) {
          *error = "connect: " + ec.message();
          return false;
        }
        const timeval limit{30, 0};  // a hung server ends the run, not hangs it
        ::setsockopt(socket_.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(socket_.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        // Set only here and cleared after a whole response, so it tells a new connection's failure
        // from that of a reused one.
        fresh_ = true;
      }
      // The file's bytes are sent from where they are, not copied into each
      // request: the client's cost stays out of the server's figures.
      http::request<http::buffer_body> req{
          http::verb::post, "/v1/identify?name=" + sorn::testing::QueryEscape(f.name), 11};
      req.set(http::field::host, "127.0.0.1");
      req.set(http::field::content_type, "application/octet-stream");
      // The body type wants a mutable pointer, but writing a request only reads from it, so the
      // shared file bytes stay unchanged.
      req.body().data = const_cast<char*>(f.bytes.data());
      req.body().size = f.bytes.size();
      // Says that this buffer is the whole body; otherwise the write would stop and ask for
      // another buffer.
      req.body().more = false;
      // A body handed over as a raw buffer has no size that the library can work out for the
      // header, so the length is set by hand.
      req.content_length(f.bytes.size());
      http::write(socket_, req, ec);
      http::response<http::string_body> res;
      buffer_.clear();
      if (!ec) http::read(socket_, buffer_, res, ec);
      if (ec) {
        socket_.close(ec);
        // A kept-alive connection that the server closed meanwhile: again.
        if (!fresh_) continue;
        *error = "request: " + ec.message();
        return false;
      }
      fresh_ = false;
      // The JSON is searched as text, not parsed: either verdict counts as an answer, and a 200
      // with neither of them counts as a failure.
      const bool answered = res.body().find("\"status\":\"identified\"") != std::string::npos ||
                            res.body().find("\"status\":\"unknown\"") != std::string::npos;
      if (res.result_int() != 200 || !answered) {
        *error = "status " + std::to_string(res.result_int()) + ": " + res.body().substr(0, 200);
        return false;
      }
      if (!res.keep_alive()) socket_.close(ec);
      return true;
    }
    *error = "the connection closed twice";
    return false;
  }

 private:
  uint16_t port_;
  asio::io_context io_;
  // Declared after io_, because members are initialised in that order and the socket needs its
  // context.
  tcp::socket socket_{io_};
  beast::flat_buffer buffer_;
  bool fresh_ = false;
};

// `sorn --json --check-ext FILE`, its output thrown away.
bool RunSorn(const std::string& sorn, const File& f, std::string* error) {
  // The child leaves through _exit when the exec fails, so it doesn't flush stdio buffers copied
  // from the parent. Its 127 is neither 0 nor 3, the two statuses accepted below, so a program
  // that can't be started counts as a failed request.
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    ::execl(sorn.c_str(), sorn.c_str(), "--json", "--check-ext", f.path.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3)) {
    *error = "sorn failed on " + f.path;
    return false;
  }
  return true;
}

// Finds the line of /proc/PID/status that starts with `key` and turns its kB figure into MiB:
// 20480 gives "20.0 MiB". The key carries its colon, so a longer field name can't match. Gives "?"
// when the process is gone or has no such line.
std::string Status(int pid, const char* key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) {
      std::istringstream fields(line.substr(std::strlen(key)));
      long kb = 0;
      fields >> kb;
      char text[32];
      std::snprintf(text, sizeof text, "%.1f MiB", kb / 1024.0);
      return text;
    }
  }
  return "?";
}

// One slow connection after another, of one kind, until `done`.
struct SlowCounts {
  // Atomic because all slow threads add to the same counts.
  std::atomic<uint64_t> connects{0}, closed{0}, answered_408{0}, answered_503{0};
};

void SlowLoop(int kind, uint16_t port, const std::atomic<bool>& done, SlowCounts* counts) {
  // Sleeps in steps of 100 ms, so that a long pause ends soon after `done` is set and the final
  // join isn't held up.
  const auto pause = [&](std::chrono::milliseconds total) {
    for (auto slept = std::chrono::milliseconds(0); slept < total && !done;
         slept += std::chrono::milliseconds(100)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  };
  while (!done) {
    asio::io_context io;
    tcp::socket socket(io);
    beast::error_code ec;
    socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ec);
    if (ec) {
      pause(std::chrono::milliseconds(100));
      continue;
    }
    counts->connects.fetch_add(1);
    const int fd = socket.native_handle();
    // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
    // SIGPIPE, which would end the whole run. A partial send counts as a failure too.
    const auto send = [&](const std::string& bytes) {
      return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
             static_cast<ssize_t>(bytes.size());
    };
    // Whether the server answered or closed: what it said is counted.
    const auto ended = [&](int wait_ms) {
      pollfd p{fd, POLLIN, 0};
      // Nothing to read within the wait means that the connection still stands.
      if (::poll(&p, 1, wait_ms) <= 0) return false;
      char text[4096];
      const ssize_t n = ::recv(fd, text, sizeof text, MSG_DONTWAIT);
      if (n > 0) {
        const std::string said(text, static_cast<size_t>(n));
        if (said.rfind("HTTP/1.1 408", 0) == 0) counts->answered_408.fetch_add(1);
        if (said.rfind("HTTP/1.1 503", 0) == 0) counts->answered_503.fetch_add(1);
        if (kind == 1 && said.rfind("HTTP/1.1 200", 0) == 0) return false;  // its GET's answer
      }
      return true;
    };
    bool open = true;
    if (kind == 0) {
      open =
          send("POST /v1/identify HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100000\r\n\r\n");
      // At a byte every 5 s the promised 100000 bytes would take more than five days, so the body
      // stays unfinished for the whole run.
      while (open && !done && !ended(0)) {
        open = send("x");
        pause(std::chrono::seconds(5));
      }
    } else if (kind == 1) {
      while (open && !done) {
        open = send("GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        // Waits up to 2 s for the answer; both a 200 and silence let the connection go on to its
        // idle time.
        if (ended(2000)) break;
        pause(std::chrono::seconds(8));
        if (ended(0)) break;
      }
    } else {
      // The blank line that ends a header is never sent, so the request stays incomplete however
      // many lines follow.
      open = send("GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\n");
      for (int i = 0; open && !done && !ended(0); ++i) {
        open = send("X-Slow-" + std::to_string(i) + ": 1\r\n");
        pause(std::chrono::seconds(2));
      }
    }
    // Once `done` is set it is this side that ends the connection, so that end isn't counted.
    if (!done) counts->closed.fetch_add(1);
    pause(std::chrono::milliseconds(50));  // a refused one tries again, not at once
  }
}

int Run(int argc, char** argv) {
  CLI::App app("A bounded load run against sorn serve, or against sorn once per file.",
               "sorn_serve_load");
  int port = 0, clients = 64, requests = 20000, seconds = 120, server_pid = 0, slow = 0;
  std::string sorn;
  std::vector<std::string> paths;
  app.add_option("--port", port, "The server's port on 127.0.0.1");
  app.add_option("--sorn", sorn, "Run this sorn once per request instead");
  app.add_option("--clients", clients, "Concurrent clients")->check(CLI::Range(1, 1024));
  app.add_option("--requests", requests, "Requests in all")->check(CLI::Range(1, 10000000));
  app.add_option("--seconds", seconds, "Stop after this long at most")->check(CLI::Range(1, 3600));
  app.add_option("--server-pid", server_pid, "Report this process's resident memory");
  app.add_option("--slow", slow, "Slow connections held meanwhile (with --port)")
      ->check(CLI::Range(0, 4096));
  app.add_option("FILE", paths, "Files to send, in turn")->required();
  CLI11_PARSE(app, argc, argv);
  // True when both options are given as well as when neither is: exactly one target is allowed.
  if ((port == 0) == sorn.empty()) {
    std::cerr << "sorn_serve_load: give --port or --sorn\n";
    return 2;
  }

  std::vector<File> files;
  uint64_t total_bytes = 0;
  for (const std::string& p : paths) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty file passes: copying no characters marks `bytes` as failed, not `in`, and the
    // stored contents are simply empty.
    if (!in) {
      std::cerr << "sorn_serve_load: cannot read " << p << "\n";
      return 2;
    }
    const size_t slash = p.rfind('/');
    files.push_back({p, slash == std::string::npos ? p : p.substr(slash + 1), bytes.str()});
    total_bytes += files.back().bytes.size();
  }

  std::atomic<bool> slow_done{false};
  SlowCounts slow_counts;
  std::vector<std::thread> slow_threads;
  for (int i = 0; i < slow && port != 0; ++i) {
    // The kinds take turns: four slow connections get kinds 0, 1, 2 and 0.
    slow_threads.emplace_back(SlowLoop, i % 3, static_cast<uint16_t>(port), std::cref(slow_done),
                              &slow_counts);
  }
  if (slow > 0) std::this_thread::sleep_for(std::chrono::seconds(2));  // let them take slots

  std::atomic<int> next{0};
  std::atomic<int> failures{0};
  std::mutex mu;
  std::vector<double> latencies;  // milliseconds
  std::string first_error;
  // Taken after the slow connections' head start, so those 2 s are not in the elapsed time.
  const auto start = Clock::now();
  const auto deadline = start + std::chrono::seconds(seconds);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&] {
      Client client(static_cast<uint16_t>(port));
      std::vector<double> mine;
      for (;;) {
        // Each number goes to one thread only. The counter may run past `requests`, since every
        // thread draws one last number before it stops.
        const int i = next.fetch_add(1);
        // The deadline is checked only between requests; one already under way is finished and
        // counted.
        if (i >= requests || Clock::now() >= deadline) break;
        // With three files, request 7 sends files[1].
        const File& f = files[static_cast<size_t>(i) % files.size()];
        std::string error;
        const auto t0 = Clock::now();
        const bool ok = sorn.empty() ? client.Post(f, &error) : RunSorn(sorn, f, &error);
        // Failed requests are timed as well, so they count in the total and in the percentiles.
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!ok) {
          failures.fetch_add(1);
          std::lock_guard lock(mu);
          if (first_error.empty()) first_error = f.path + ": " + error;
        }
      }
      std::lock_guard lock(mu);
      latencies.insert(latencies.end(), mine.begin(), mine.end());
    });
  }
  for (std::thread& t : threads) t.join();
  // Set only after the clients are joined, so the slow connections press on the server during
  // every timed request.
  slow_done = true;
  for (std::thread& t : slow_threads) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

  std::sort(latencies.begin(), latencies.end());
  // Needs the sorted list. With 200 latencies, 0.50 picks index 100; the cap keeps the index
  // within the list for any p up to 1 and beyond.
  const auto pct = [&](double p) {
    if (latencies.empty()) return 0.0;
    return latencies[std::min(latencies.size() - 1, static_cast<size_t>(p * latencies.size()))];
  };
  const size_t done = latencies.size();
  // MB/s is worked out from the mean file size, not from bytes counted: 1000 requests over files
  // of 1 MB and 3 MB in 10 s give 200 MB/s.
  std::printf(
      "%s: %zu requests from %d clients in %.2f s: %.0f requests/s, %.1f MB/s; "
      "latency p50 %.2f ms, p99 %.2f ms, max %.2f ms; %d failed\n",
      sorn.empty() ? "sorn serve" : "sorn once per file", done, clients, elapsed, done / elapsed,
      done * (total_bytes / static_cast<double>(files.size())) / elapsed / 1e6, pct(0.50),
      pct(0.99), latencies.empty() ? 0.0 : latencies.back(), failures.load());
  if (server_pid > 0) {
    std::printf("server resident memory: now %s, peak %s\n", Status(server_pid, "VmRSS:").c_str(),
                Status(server_pid, "VmHWM:").c_str());
  }
  if (slow > 0) {
    std::printf(
        "slow connections: %d held on (bodies, idle keep-alive, headers), %llu connects; the "
        "server closed them %llu times (408 %llu, 503 %llu)\n",
        slow, static_cast<unsigned long long>(slow_counts.connects.load()),
        static_cast<unsigned long long>(slow_counts.closed.load()),
        static_cast<unsigned long long>(slow_counts.answered_408.load()),
        static_cast<unsigned long long>(slow_counts.answered_503.load()));
  }
  if (failures > 0) std::printf("first failure: %s\n", first_error.c_str());
  // Each number drawn in time leaves one latency, failed or not, so a shortfall can only come from
  // the deadline.
  if (done < static_cast<size_t>(requests)) {
    std::printf("stopped at the time limit (%d s) before all %d requests\n", seconds, requests);
  }
  return failures > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    // Exit status 2 keeps a run that could not be carried out apart from one whose requests
    // failed, which gives 1.
    std::fprintf(stderr, "sorn_serve_load: %s\n", e.what());
    return 2;
  }
}
