// What the tests of sorn serve over loopback share: servers in this
// process on ephemeral ports, requests, and sorn's own records to compare.
#ifndef SORN_TESTS_SERVE_SERVE_SUPPORT_H_
#define SORN_TESTS_SERVE_SERVE_SUPPORT_H_

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "http_client.h"
#include "record_json.h"
#include "server.h"
#include "sorn/identifier.h"
#include "support/test_support.h"
#include "tools/sorn/process.h"

namespace sorn::serve {

using nlohmann::json;
using sorn::testing::Answer;
using sorn::testing::Connection;
using sorn::testing::Fetch;
using sorn::testing::kBoundary;
using sorn::testing::MultipartBody;
using sorn::testing::QueryEscape;
using sorn::testing::RequestText;
using Clock = std::chrono::steady_clock;

// SORN_BINARY is a macro that the build must define as a string, or the header does not compile.
inline const std::string kSorn = SORN_BINARY;
inline const std::string kSamples = SORN_SAMPLES_DIR;

// Binary mode keeps the bytes as they stand. A file that cannot be opened gives an empty string,
// just as an empty file does, so a caller that cares must check for the file itself.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFileAtomically(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".new";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the rename below. With a named stream, the rename could publish a file whose last
  // bytes are still in the buffer.
  std::ofstream(temp, std::ios::binary) << bytes;
  // The temporary name is in the same folder, so this is a rename within one file system, and a
  // reader that opens `path` meanwhile gets the old contents or the new, not a mixture.
  std::filesystem::rename(temp, path);
}

inline std::vector<std::string> SamplePaths() {
  std::vector<std::string> paths;
  for (const auto& e : std::filesystem::recursive_directory_iterator(kSamples)) {
    if (e.is_regular_file()) paths.push_back(e.path().string());
  }
  // Directory iteration has no specified order; sorting gives tests the same sequence on every
  // run.
  std::sort(paths.begin(), paths.end());
  return paths;
}

inline std::vector<json> JsonLines(const std::string& text) {
  std::vector<json> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Blank lines are passed over, while a line that is not JSON makes parse throw and so fails
    // the test.
    if (!line.empty()) out.push_back(json::parse(line));
  }
  return out;
}

// `sorn ARGS...` with names on standard input (-f -): the records by file.
inline std::map<std::string, json> SornRecords(const std::vector<std::string>& args,
                                               const std::vector<std::string>& names) {
  std::string list;
  // Each name is ended by a newline, so a name that itself contains one would reach sorn as two
  // names.
  for (const std::string& n : names) list += n + "\n";
  std::vector<std::string> all = args;
  all.insert(all.end(), {"-f", "-"});
  const auto o = sorn::testing::RunProgram(kSorn, all, list);
  std::map<std::string, json> by_file;
  for (json& j : JsonLines(o.out)) {
    // The key is copied out before `j` is moved from. If a file name comes up twice, the later
    // record replaces the earlier one.
    const std::string file = j["file"];
    by_file[file] = std::move(j);
  }
  return by_file;
}

inline ServeOptions TestOptions() {
  ServeOptions o;
  o.host = "127.0.0.1";
  // Port 0 asks the system for a free port, so tests can run side by side; Running::port() tells
  // which one was given.
  o.port = 0;
  o.threads = 4;
  o.timeout_seconds = 2;
  o.quiet = true;
  return o;
}

// A server in this process for the length of a test.
class Running {
 public:
  explicit Running(ServeOptions options) : server_(std::move(options)) {
    // Open runs on the constructing thread, before Run gets its own, so ok(), error() and port()
    // can be read as soon as the constructor returns. If Open fails no thread is started, and a
    // test should check ok() first.
    ok_ = server_.Open(&error_);
    if (ok_) thread_ = std::thread([this] { server_.Run(); });
  }
  ~Running() { Stop(); }
  void Stop() {
    // After the join the thread is no longer joinable, so a second Stop, such as the destructor's
    // after an explicit one, does nothing. The join must come before the members are destroyed:
    // the thread uses server_, and destroying a joinable std::thread ends the process.
    if (thread_.joinable()) {
      server_.Stop();
      thread_.join();
    }
  }
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  uint16_t port() const { return server_.port(); }
  Server& server() { return server_; }

 private:
  Server server_;
  bool ok_ = false;
  std::string error_;
  std::thread thread_;
};

// `query` is appended to the path as it stands, so it must bring its own "?" and be escaped
// already, or be empty.
inline Answer PostRaw(uint16_t port, const std::string& query, const std::string& body) {
  return Fetch(port, "POST", "/v1/identify" + query, body);
}

inline Answer PostMultipart(uint16_t port,
                            const std::vector<std::pair<std::string, std::string>>& files) {
  return Fetch(port, "POST", "/v1/identify", MultipartBody(files),
               {{"Content-Type", std::string("multipart/form-data; boundary=") + kBoundary}});
}

inline bool Healthy(uint16_t port) { return Fetch(port, "GET", "/v1/health").status == 200; }

}  // namespace sorn::serve

#endif  // SORN_TESTS_SERVE_SERVE_SUPPORT_H_
