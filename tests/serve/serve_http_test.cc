// sorn serve over loopback: every endpoint, the answers against
// `sorn --json` for the same bytes, hostile requests, reloads under load and
// the graceful stop. Servers run in this process on ephemeral ports; the
// signal tests start the built `sorn serve`.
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
#include "server.h"
#include "sorn/identifier.h"
#include "support/test_support.h"
#include "tools/sorn/process.h"

namespace sorn::serve {
namespace {

using nlohmann::json;
using sorn::testing::Answer;
using sorn::testing::Connection;
using sorn::testing::Fetch;
using sorn::testing::kBoundary;
using sorn::testing::MultipartBody;
using sorn::testing::QueryEscape;
using sorn::testing::RequestText;
using Clock = std::chrono::steady_clock;

const std::string kSorn = SORN_BINARY;
const std::string kSamples = SORN_SAMPLES_DIR;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".new";
  std::ofstream(temp, std::ios::binary) << bytes;
  std::filesystem::rename(temp, path);
}

std::vector<std::string> SamplePaths() {
  std::vector<std::string> paths;
  for (const auto& e : std::filesystem::recursive_directory_iterator(kSamples)) {
    if (e.is_regular_file()) paths.push_back(e.path().string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::vector<json> JsonLines(const std::string& text) {
  std::vector<json> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) out.push_back(json::parse(line));
  }
  return out;
}

// `sorn ARGS...` with names on standard input (-f -): the records by file.
std::map<std::string, json> SornRecords(const std::vector<std::string>& args,
                                        const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& n : names) list += n + "\n";
  std::vector<std::string> all = args;
  all.insert(all.end(), {"-f", "-"});
  const auto o = sorn::testing::RunProgram(kSorn, all, list);
  std::map<std::string, json> by_file;
  for (json& j : JsonLines(o.out)) {
    const std::string file = j["file"];
    by_file[file] = std::move(j);
  }
  return by_file;
}

ServeOptions TestOptions() {
  ServeOptions o;
  o.host = "127.0.0.1";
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
    ok_ = server_.Open(&error_);
    if (ok_) thread_ = std::thread([this] { server_.Run(); });
  }
  ~Running() { Stop(); }
  void Stop() {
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

Answer PostRaw(uint16_t port, const std::string& query, const std::string& body) {
  return Fetch(port, "POST", "/v1/identify" + query, body);
}

Answer PostMultipart(uint16_t port, const std::vector<std::pair<std::string, std::string>>& files) {
  return Fetch(port, "POST", "/v1/identify", MultipartBody(files),
               {{"Content-Type", std::string("multipart/form-data; boundary=") + kBoundary}});
}

bool Healthy(uint16_t port) { return Fetch(port, "GET", "/v1/health").status == 200; }

TEST(ServeSamplesTest, EveryCommittedSampleAnswersAsSornJson) {
  Running s(TestOptions());
  ASSERT_TRUE(s.ok()) << s.error();
  const std::vector<std::string> paths = SamplePaths();
  ASSERT_GT(paths.size(), 100u);
  const auto want = SornRecords({"--json", "--check-ext"}, paths);
  ASSERT_EQ(want.size(), paths.size());

  // Raw bodies, one keep-alive connection for all.
  Connection c(s.port());
  for (const std::string& p : paths) {
    ASSERT_TRUE(c.Send(RequestText("POST", "/v1/identify?name=" + QueryEscape(p), ReadFile(p))));
    const Answer a = c.Read();
    ASSERT_EQ(a.status, 200) << p << ": " << a.body;
    EXPECT_EQ(json::parse(a.body), want.at(p)) << p;
  }
  // Multipart bodies of 25 files each.
  for (size_t first = 0; first < paths.size(); first += 25) {
    std::vector<std::pair<std::string, std::string>> files;
    for (size_t i = first; i < std::min(paths.size(), first + 25); ++i) {
      files.emplace_back(paths[i], ReadFile(paths[i]));
    }
    const Answer a = PostMultipart(s.port(), files);
    ASSERT_EQ(a.status, 200) << a.body;
    const json got = json::parse(a.body)["files"];
    ASSERT_EQ(got.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(got[i], want.at(files[i].first));
  }
  // Without a name a body is what sorn says of standard input; an empty
  // body is empty.
  for (const char* sample :
       {"/office/sample.docx", "/documents/sample.pdf", "/audio/bwf.wav", ""}) {
    const std::string bytes = *sample ? ReadFile(kSamples + sample) : "";
    const auto piped = sorn::testing::RunProgram(kSorn, {"--json", "-"}, bytes);
    const json got = json::parse(PostRaw(s.port(), "", bytes).body);
    EXPECT_EQ(got, json::parse(piped.out)) << sample;
    if (bytes.empty()) {
      EXPECT_EQ(got["candidates"][0]["basis"], "empty");
    }
  }
}

// A body above the whole-file limit: its head and tail matter, the middle
// does not.
class LargeBodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string docx = ReadFile(kSamples + "/office/sample.docx");
    bytes_ = docx;
    bytes_.resize(kWholeFileLimit + (size_t{2} << 20) - docx.size(), '\0');
    bytes_ += docx;
    ASSERT_GT(bytes_.size(), kWholeFileLimit);
    file_ = dir_.Write("big.docx", bytes_);
  }
  sorn::testing::TempDir dir_;
  std::string bytes_;
  std::string file_;
};

TEST_F(LargeBodyTest, EveryWayInEqualsTheFile) {
  ServeOptions o = TestOptions();
  o.root = dir_.path();
  Running s(o);
  ASSERT_TRUE(s.ok()) << s.error();
  json want = json::parse(sorn::testing::RunProgram(kSorn, {"--json", "--check-ext", file_}).out);
  ASSERT_EQ(want["size"], bytes_.size());

  const std::string named = "?name=" + QueryEscape(file_);
  EXPECT_EQ(json::parse(PostRaw(s.port(), named, bytes_).body), want);
  EXPECT_EQ(json::parse(PostMultipart(s.port(), {{file_, bytes_}}).body)["files"][0], want);

  std::string chunked;
  for (size_t at = 0; at < bytes_.size(); at += 1000003) {
    const std::string piece = bytes_.substr(at, 1000003);
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    chunked += size + piece + "\r\n";
  }
  chunked += "0\r\n\r\n";
  const Answer a =
      Fetch(s.port(), "POST", "/v1/identify" + named, chunked, {{"Transfer-Encoding", "chunked"}});
  EXPECT_EQ(json::parse(a.body), want);

  want["file"] = "big.docx";
  EXPECT_EQ(json::parse(Fetch(s.port(), "GET", "/v1/identify?path=big.docx").body), want);

  json explained = json::parse(
      sorn::testing::RunProgram(kSorn, {"--json", "--explain", "--check-ext", file_}).out);
  EXPECT_EQ(json::parse(PostRaw(s.port(), named + "&explain=1", bytes_).body), explained);
}

TEST(ServeEndpointsTest, FormatsHealthMetricsPageAndErrors) {
  ServeOptions o = TestOptions();
  Running s(o);
  ASSERT_TRUE(s.ok()) << s.error();
  const auto pack = Pack::BuiltIn();

  const Answer health = Fetch(s.port(), "GET", "/v1/health");
  ASSERT_EQ(health.status, 200);
  const json h = json::parse(health.body);
  EXPECT_EQ(h["status"], "ok");
  EXPECT_EQ(h["pack"]["sha256"], pack->sha256());
  EXPECT_EQ(h["pack"]["definitions"], pack->size());
  EXPECT_EQ(h["max_body"], o.max_body);
  EXPECT_EQ(health.header("sorn-pack"), pack->sha256());
  EXPECT_EQ(health.header("content-type"), "application/json; charset=utf-8");

  const json f = json::parse(Fetch(s.port(), "GET", "/v1/formats").body);
  ASSERT_EQ(f["formats"].size(), static_cast<size_t>(pack->size()));
  const Format& first = pack->format(1);
  EXPECT_EQ(f["formats"][0], json({{"definition", 1},
                                   {"id", ToUtf8(first.id)},
                                   {"type", ToUtf8(first.type)},
                                   {"ext", ToUtf8(first.ext)},
                                   {"mime", ToUtf8(first.mime)}}));

  const std::string pdf = ReadFile(kSamples + "/documents/sample.pdf");
  const json one = json::parse(PostRaw(s.port(), "?name=a.pdf&n=1", pdf).body);
  EXPECT_EQ(one["candidates"].size(), 1u);
  const json docx = json::parse(
      PostRaw(s.port(), "?n=1&explain=1", ReadFile(kSamples + "/office/sample.docx")).body);
  ASSERT_EQ(docx["candidates"].size(), 1u);
  EXPECT_EQ(docx["total_points"], 26000);  // every candidate's points, also those cut
  EXPECT_TRUE(docx["candidates"][0].contains("explain"));

  const Answer page = Fetch(s.port(), "GET", "/");
  ASSERT_EQ(page.status, 200);
  EXPECT_EQ(page.header("content-type"), "text/html; charset=utf-8");
  EXPECT_NE(page.header("content-security-policy").find("default-src 'none'"), std::string::npos);
  // Nothing fetched from anywhere else: the one script it loads is this
  // server's (the package's, when built in).
  std::string body = page.body;
  const std::string own = "<script src=\"sornlib.js\"></script>";
  ASSERT_NE(body.find(own), std::string::npos);
  body.erase(body.find(own), own.size());
  for (const char* outside : {"http:", "https:", " src=", "<link", "@import", "url("}) {
    EXPECT_EQ(body.find(outside), std::string::npos) << outside;
  }

  struct Case {
    std::string method, target;
    int status;
  };
  const Case errors[] = {
      {"GET", "/nowhere", 404},
      {"DELETE", "/v1/identify", 405},
      {"POST", "/v1/formats", 405},
      {"GET", "/v1/reload", 405},
      {"GET", "/v1/identify", 400},         // no path
      {"GET", "/v1/identify?path=x", 403},  // no --root
      {"POST", "/v1/identify?n=0", 400},
      {"POST", "/v1/identify?what=1", 400},
      {"POST", "/v1/identify?name=%zz", 400},
      {"POST", "/v1/reload", 409},  // the built-in pack
  };
  for (const Case& e : errors) {
    const Answer a = Fetch(s.port(), e.method, e.target);
    EXPECT_EQ(a.status, e.status) << e.method << " " << e.target;
    EXPECT_TRUE(json::parse(a.body).contains("error")) << a.body;
  }

  const Answer m = Fetch(s.port(), "GET", "/metrics");
  ASSERT_EQ(m.status, 200);
  for (const std::string& line :
       {std::string("sorn_http_requests_total{endpoint=\"identify\",status=\"200\"} 2"),
        std::string("sorn_http_requests_total{endpoint=\"identify\",status=\"400\"} 4"),
        std::string("sorn_http_requests_total{endpoint=\"other\",status=\"404\"} 1"),
        std::string("sorn_http_received_bytes_total ") +
            std::to_string(pdf.size() + ReadFile(kSamples + "/office/sample.docx").size()),
        std::string("sorn_identification_seconds_count 2"),
        "sorn_pack_info{sha256=\"" + pack->sha256()}) {
    EXPECT_NE(m.body.find(line), std::string::npos) << line << "\n" << m.body;
  }
}

// A root with samples in a folder, a link out, a link in and a pipe.
class ServePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_.path() + "/root";
    ASSERT_EQ(::mkdir(root_.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((root_ + "/docs").c_str(), 0755), 0);
    dir_.Write("root/docs/sample.pdf", ReadFile(kSamples + "/documents/sample.pdf"));
    dir_.Write("root/renamed.jpg", ReadFile(kSamples + "/office/sample.docx"));
    dir_.Write("secret.pdf", ReadFile(kSamples + "/documents/sample.pdf"));
    ASSERT_EQ(::symlink("../secret.pdf", (root_ + "/out").c_str()), 0);
    ASSERT_EQ(::symlink("/etc", (root_ + "/etc").c_str()), 0);
    ASSERT_EQ(::symlink("renamed.jpg", (root_ + "/in").c_str()), 0);
    ASSERT_EQ(::mkfifo((root_ + "/pipe").c_str(), 0644), 0);
  }
  sorn::testing::TempDir dir_;
  std::string root_;
};

TEST_F(ServePathTest, LookupsStayBeneathTheRoot) {
  ServeOptions o = TestOptions();
  o.root = root_;
  Running s(o);
  ASSERT_TRUE(s.ok()) << s.error();
  struct Case {
    std::string path;  // as sent, escaped
    int status;
  };
  const Case cases[] = {
      {"docs/sample.pdf", 200},
      {"docs", 200},
      {"pipe", 200},  // a pipe is never opened
      {"../secret.pdf", 403},
      {"..%2Fsecret.pdf", 403},
      {"docs/../../secret.pdf", 403},
      {"/etc/passwd", 403},
      {"%2Fetc%2Fpasswd", 403},
      {"out", 403},
      {"etc/passwd", 403},
      {"in", 403},
      {"docs/sample.pdf%00.txt", 403},
      {"missing.pdf", 404},
      {"docs/sample.pdf/x", 404},
      {"docs/sample.pdf/", 404},  // a file is no folder: ENOTDIR
      {"docs/sample.pdf/.", 404},
      {"docs/sample.pdf/./", 404},
      {"docs/", 200},
      {"docs/.", 200},
      {"", 400},
  };
  for (const Case& c : cases) {
    const Answer a = Fetch(s.port(), "GET", "/v1/identify?path=" + c.path);
    EXPECT_EQ(a.status, c.status) << c.path << ": " << a.body;
    if (c.status != 200) {
      EXPECT_TRUE(json::parse(a.body).contains("error")) << c.path;
    }
  }
  EXPECT_EQ(json::parse(Fetch(s.port(), "GET", "/v1/identify?path=docs").body),
            json({{"file", "docs"}, {"status", "folder"}}));
  EXPECT_EQ(json::parse(Fetch(s.port(), "GET", "/v1/identify?path=pipe").body),
            json({{"file", "pipe"}, {"status", "special"}, {"detail", "fifo (named pipe)"}}));
}

TEST_F(ServePathTest, AWalkAnswersAsSornWalks) {
  ServeOptions o = TestOptions();
  o.root = root_;
  Running s(o);
  ASSERT_TRUE(s.ok()) << s.error();
  const auto sorn_walk = sorn::testing::RunProgram(kSorn, {"--json", "--check-ext", "-r", root_});
  std::vector<json> want = JsonLines(sorn_walk.out);
  for (json& j : want) j["file"] = "." + j["file"].get<std::string>().substr(root_.size());
  const Answer a = Fetch(s.port(), "GET", "/v1/identify?path=.&recursive=1");
  ASSERT_EQ(a.status, 200) << a.body;
  EXPECT_EQ(a.header("content-type"), "application/x-ndjson; charset=utf-8");
  ASSERT_EQ(want.size(), 6u);  // docs/sample.pdf, etc, in, out, pipe, renamed.jpg
  want.push_back({{"status", "end"}, {"complete", true}, {"records", 6}});
  EXPECT_EQ(JsonLines(a.body), want);
}

// A walk that the stop cuts short says so in its last line.
TEST(ServeWalkTest, AWalkCutByTheStopEndsSayingItIsIncomplete) {
  sorn::testing::TempDir dir;
  const std::string docx = ReadFile(kSamples + "/office/sample.docx");
  // About 9 MB of records with explain=1: more than the sockets hold.
  for (int i = 0; i < 8000; ++i) dir.Write("f" + std::to_string(i) + ".docx", docx);
  ServeOptions o = TestOptions();
  o.root = dir.path();
  Running s(o);
  ASSERT_TRUE(s.ok()) << s.error();
  Connection c(s.port());
  ASSERT_TRUE(c.Send(RequestText("GET", "/v1/identify?path=.&recursive=1&explain=1")));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the server waits on the socket
  s.server().Stop();
  const Answer a = c.Read();
  ASSERT_EQ(a.status, 200);
  const std::vector<json> lines = JsonLines(a.body);
  ASSERT_FALSE(lines.empty());
  const json& end = lines.back();
  EXPECT_EQ(end["status"], "end");
  EXPECT_EQ(end["complete"], false);
  EXPECT_EQ(end["records"], lines.size() - 1);
  EXPECT_LT(lines.size() - 1, 8000u);
  EXPECT_EQ(end["detail"], "the server is stopping");
}

TEST_F(ServePathTest, InsideAnswersAsSornLooksInside) {
  ServeOptions o = TestOptions();
  o.root = root_;
  Running s(o);
  ASSERT_TRUE(s.ok()) << s.error();
  std::filesystem::copy_file(kSamples + "/archives/sample.jar", root_ + "/docs/sample.jar");
  const auto sorn_z =
      sorn::testing::RunProgram(kSorn, {"--json", "--check-ext", "-Z", root_ + "/docs/sample.jar"});
  std::vector<json> want = JsonLines(sorn_z.out);
  ASSERT_GT(want.size(), 1u);
  for (json& j : want) {
    json& named = j.contains("inside") ? j["inside"][0] : j["file"];
    named = "docs/sample.jar";
  }
  const Answer a = Fetch(s.port(), "GET", "/v1/identify?path=docs/sample.jar&inside=1");
  ASSERT_EQ(a.status, 200) << a.body;
  EXPECT_EQ(a.header("content-type"), "application/x-ndjson; charset=utf-8");
  EXPECT_EQ(JsonLines(a.body), want);
  EXPECT_EQ(Fetch(s.port(), "GET", "/v1/identify?path=docs&inside=1&recursive=1").status, 400);
  std::filesystem::remove(root_ + "/docs/sample.jar");
}

// A request's bytes and the status that must answer them; after each, the
// server still serves.
TEST(ServeHostileTest, BadRequestsGetAClearAnswerAndTheServerGoesOn) {
  ServeOptions o = TestOptions();
  o.max_body = 100000;
  Running s(o);
  ASSERT_TRUE(s.ok()) << s.error();
  const std::string pdf = ReadFile(kSamples + "/documents/sample.pdf");
  const std::string multipart = std::string("multipart/form-data; boundary=") + kBoundary;
  struct Case {
    std::string name;
    std::string bytes;
    int status;
  };
  const Case cases[] = {
      {"not HTTP", "BLAH\r\n\r\n", 400},
      {"bad version", "GET / HTTP/9\r\n\r\n", 400},
      {"a header line over the cap", "GET / HTTP/1.1\r\nX: " + std::string(20000, 'x') + "\r\n\r\n",
       431},
      {"many headers over the cap",
       [] {
         std::string r = "GET / HTTP/1.1\r\n";
         for (int i = 0; i < 400; ++i)
           r += "X-" + std::to_string(i) + ": " + std::string(50, 'v') + "\r\n";
         return r + "\r\n";
       }(),
       431},
      {"a body over --max-body, refused before it is sent",
       "POST /v1/identify HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100001\r\n\r\n", 413},
      {"a chunked body over --max-body",
       RequestText("POST", "/v1/identify",
                   "fffff\r\n" + std::string(0xfffff, 'a') + "\r\n0\r\n\r\n",
                   {{"Transfer-Encoding", "chunked"}}),
       413},
      {"a malformed chunk",
       RequestText("POST", "/v1/identify", "zz\r\nabc\r\n0\r\n\r\n",
                   {{"Transfer-Encoding", "chunked"}}),
       400},
      {"multipart without a boundary",
       RequestText("POST", "/v1/identify", "x", {{"Content-Type", "multipart/form-data"}}), 400},
      {"multipart without a delimiter",
       RequestText("POST", "/v1/identify", "just bytes", {{"Content-Type", multipart}}), 400},
      {"multipart without its closing delimiter",
       RequestText("POST", "/v1/identify",
                   std::string("--") + kBoundary +
                       "\r\nContent-Disposition: form-data; filename=a\r\n\r\nabc",
                   {{"Content-Type", multipart}}),
       400},
      {"multipart with no file in it",
       RequestText("POST", "/v1/identify",
                   std::string("--") + kBoundary +
                       "\r\nContent-Disposition: form-data; name=a\r\n\r\nabc\r\n--" + kBoundary +
                       "--",
                   {{"Content-Type", multipart}}),
       400},
      {"a host that is not this one", "GET /v1/health HTTP/1.1\r\nHost: rebound.example\r\n\r\n",
       403},
  };
  for (const Case& c : cases) {
    Connection conn(s.port());
    ASSERT_TRUE(conn.Send(c.bytes)) << c.name;
    const Answer a = conn.Read();
    EXPECT_EQ(a.status, c.status) << c.name << ": " << a.body;
    if (a.status != 0) {
      EXPECT_TRUE(json::parse(a.body).contains("error")) << c.name;
    }
    EXPECT_TRUE(Healthy(s.port())) << "after " << c.name;
  }

  // A Content-Length longer than the body that follows, then the end of it.
  {
    Connection conn(s.port());
    conn.Send("POST /v1/identify HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 5000\r\n\r\n" +
              pdf.substr(0, 100));
    conn.ShutdownSend();
    EXPECT_EQ(conn.Read().status, 400);
  }
  // A Content-Length shorter than the body: the rest is a bad next request.
  {
    Connection conn(s.port());
    conn.Send("POST /v1/identify HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 8\r\n\r\n" +
              pdf.substr(0, 8) + "\x01\x02 not a request\r\n\r\n");
    const Answer first = conn.Read();
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(json::parse(first.body)["size"], 8);
    EXPECT_EQ(conn.Read().status, 400);
  }
  // Expect: 100-continue gets its go-ahead before the body is sent.
  {
    Connection conn(s.port());
    conn.Send(
        "POST /v1/identify HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: "
        "100-continue\r\nContent-Length: " +
        std::to_string(pdf.size()) + "\r\n\r\n");
    EXPECT_EQ(conn.Read().status, 100);
    conn.Send(pdf);
    EXPECT_EQ(conn.Read().status, 200);
  }
  // A client that goes away in the middle of an upload.
  for (int i = 0; i < 5; ++i) {
    Connection conn(s.port());
    conn.Send("POST /v1/identify HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 90000\r\n\r\n" +
              std::string(40000, 'z'));
  }
  EXPECT_TRUE(Healthy(s.port()));
  bool settled = false;  // every dropped connection is let go
  for (int i = 0; i < 100 && !settled; ++i) {
    settled = Fetch(s.port(), "GET", "/metrics").body.find("sorn_http_connections_open 1\n") !=
              std::string::npos;
    if (!settled) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(settled);
}

// Framing that RFC 9112 does not allow is refused and the connection
// closed, whatever the order of the fields: a request hidden in the body
// is never carried out.
TEST(ServeHostileTest, AmbiguousFramingIsRefusedAndNothingIsSmuggled) {
  sorn::testing::TempDir dir;
  ServeOptions o = TestOptions();
  o.pack_file =
      dir.Write("p.SRN", sorn::testing::Pack({sorn::testing::Def("T", "T").Pattern(0, "T")}));
  Running s(o);
  ASSERT_TRUE(s.ok()) << s.error();
  const std::string hidden =
      "POST /v1/reload HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n";
  const std::string length = "Content-Length: " + std::to_string(hidden.size()) + "\r\n";
  const std::string head = "POST /v1/identify HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  struct Case {
    std::string name, bytes;
    int status;
  };
  const Case cases[] = {
      {"xchunked", head + "Transfer-Encoding: xchunked\r\n\r\n" + hidden, 400},
      {"gzip", head + "Transfer-Encoding: gzip\r\n\r\n" + hidden, 400},
      {"identity", head + "Transfer-Encoding: identity\r\n\r\n" + hidden, 400},
      {"chunked, gzip", head + "Transfer-Encoding: chunked, gzip\r\n\r\n" + hidden, 400},
      {"chunked in two fields, then gzip",
       head + "Transfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n\r\n" + hidden, 400},
      {"gzip, chunked: not decoded here",
       head + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n" + hidden, 501},
      {"gzip, then Content-Length", head + "Transfer-Encoding: gzip\r\n" + length + "\r\n" + hidden,
       400},
      {"Content-Length, then gzip", head + length + "Transfer-Encoding: gzip\r\n\r\n" + hidden,
       400},
      {"chunked and Content-Length",
       head + "Transfer-Encoding: chunked\r\n" + length + "\r\n0\r\n\r\n" + hidden, 400},
      {"Transfer-Encoding in HTTP/1.0",
       "POST /v1/identify HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + hidden, 400},
      {"HTTP/1.1 without Host", "GET /v1/health HTTP/1.1\r\n\r\n" + hidden, 400},
      {"two Hosts",
       "GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: 127.0.0.1\r\n\r\n" + hidden, 400},
  };
  for (const Case& c : cases) {
    Connection conn(s.port());
    ASSERT_TRUE(conn.Send(c.bytes)) << c.name;
    const Answer a = conn.Read();
    EXPECT_EQ(a.status, c.status) << c.name << ": " << a.body;
    EXPECT_TRUE(json::parse(a.body).contains("error")) << c.name;
    EXPECT_TRUE(conn.ClosesWithin(std::chrono::seconds(5))) << c.name;
  }
  // HTTP/1.0 needs no Host; sound chunked framing still works.
  EXPECT_EQ(Fetch(s.port(), "GET", "/v1/health").status, 200);
  {
    Connection conn(s.port());
    conn.Send("GET /v1/health HTTP/1.0\r\n\r\n");
    EXPECT_EQ(conn.Read().status, 200);
  }
  const std::string metrics = Fetch(s.port(), "GET", "/metrics").body;
  EXPECT_NE(metrics.find("sorn_pack_reloads_total{result=\"ok\"} 0"), std::string::npos) << metrics;
}

// A page of another origin cannot reload the pack; with a token file a
// reload needs the token too.
TEST(ServeHostileTest, ReloadsComeFromTheServersOwnOriginAndCarryTheToken) {
  sorn::testing::TempDir dir;
  ServeOptions o = TestOptions();
  o.pack_file =
      dir.Write("p.SRN", sorn::testing::Pack({sorn::testing::Def("T", "T").Pattern(0, "T")}));
  Running open_server(o);
  ASSERT_TRUE(open_server.ok()) << open_server.error();
  // The test client names the host without a port: the origin of that.
  const std::string own = "http://127.0.0.1";
  o.reload_token_file = dir.Write("token", "s3cret-token\n");
  Running guarded(o);
  ASSERT_TRUE(guarded.ok()) << guarded.error();
  struct Case {
    const char* name;
    const Running& server;
    sorn::testing::Fields fields;
    int status;
  };
  const Case cases[] = {
      {"no Origin (not a browser)", open_server, {}, 200},
      {"its own origin", open_server, {{"Origin", own}}, 200},
      {"another port",
       open_server,
       {{"Origin", "http://127.0.0.1:" + std::to_string(open_server.port())}},
       403},
      {"another name of this machine",
       open_server,
       {{"Origin", "http://localhost:" + std::to_string(open_server.port())}},
       403},
      {"an opaque origin", open_server, {{"Origin", "null"}}, 403},
      {"another site", open_server, {{"Origin", "https://example.com"}}, 403},
      {"no token", guarded, {}, 401},
      {"a wrong token", guarded, {{"Authorization", "Bearer s3cret-tokex"}}, 401},
      {"a token cut short", guarded, {{"Authorization", "Bearer s3cret"}}, 401},
      {"the token", guarded, {{"Authorization", "Bearer s3cret-token"}}, 200},
      {"the token from another origin",
       guarded,
       {{"Authorization", "Bearer s3cret-token"}, {"Origin", "http://127.0.0.1:1"}},
       403},
      {"the token from its own origin",
       guarded,
       {{"Authorization", "bearer s3cret-token"}, {"Origin", own}},
       200},
  };
  for (const Case& c : cases) {
    const Answer a = Fetch(c.server.port(), "POST", "/v1/reload", "", c.fields);
    EXPECT_EQ(a.status, c.status) << c.name << ": " << a.body;
    if (c.status == 401) {
      EXPECT_EQ(a.header("www-authenticate"), "Bearer realm=\"sorn serve\"");
    }
  }
  ServeOptions bad = o;
  bad.reload_token_file = dir.Write("empty", "\n");
  Running empty(bad);
  EXPECT_FALSE(empty.ok());
  EXPECT_NE(empty.error().find("--reload-token-file"), std::string::npos) << empty.error();
}

TEST(ServeHostileTest, SlowClientsAreDropped) {
  ServeOptions o = TestOptions();
  o.timeout_seconds = 1;
  Running s(o);
  ASSERT_TRUE(s.ok()) << s.error();

  Connection idle(s.port());
  const auto t0 = Clock::now();
  EXPECT_TRUE(idle.ClosesWithin(std::chrono::seconds(5)));
  EXPECT_LT(Clock::now() - t0, std::chrono::seconds(4));

  // A header trickled in, each piece well inside the timeout: the header as
  // a whole must still arrive in time.
  Connection trickle(s.port());
  trickle.Send("GET /v1/health HTTP/1.1\r\n");
  for (int i = 0; i < 12 && trickle.Send("X-Slow: " + std::to_string(i) + "\r\n"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  EXPECT_EQ(trickle.Read().status, 408);

  // A body that stops arriving.
  Connection stall(s.port());
  stall.Send("POST /v1/identify HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1000\r\n\r\nabc");
  EXPECT_EQ(stall.Read().status, 408);
  EXPECT_TRUE(Healthy(s.port()));
}

// A body that trickles in (each byte well within --timeout) is dropped
// once it falls below --min-rate, and a whole request has a deadline.
TEST(ServeHostileTest, TrickledBodiesAreDroppedByRateAndDeadline) {
  const std::string header =
      "POST /v1/identify HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100000\r\n\r\n";
  const auto trickle = [&](uint16_t port) {
    Connection c(port, std::chrono::seconds(10));
    c.Send(header);
    const auto t0 = Clock::now();
    while (!c.AnswerWaiting() && Clock::now() - t0 < std::chrono::seconds(4) && c.Send("x")) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return std::pair{c.Read(), Clock::now() - t0};
  };
  ServeOptions o = TestOptions();
  o.timeout_seconds = 1;
  Running rate(o);
  ASSERT_TRUE(rate.ok()) << rate.error();
  const auto [slow, took] = trickle(rate.port());
  EXPECT_EQ(slow.status, 408) << slow.body;
  EXPECT_NE(slow.body.find("--min-rate"), std::string::npos) << slow.body;
  EXPECT_LT(took, std::chrono::seconds(4));

  o.min_rate = 0;
  o.request_timeout_seconds = 2;
  Running deadline(o);
  ASSERT_TRUE(deadline.ok()) << deadline.error();
  const auto [late, late_took] = trickle(deadline.port());
  EXPECT_EQ(late.status, 408) << late.body;
  EXPECT_NE(late.body.find("--request-timeout"), std::string::npos) << late.body;
  EXPECT_LT(late_took, std::chrono::seconds(4));
}

// At the cap, a new connection is served: the connection idle longest is
// closed for it; failing that, the body received longest, while bodies hold
// more than all but an eighth of the slots. Fresh ones are never closed.
TEST(ServeHostileTest, AtTheCapIdleThenSlowConnectionsMakeRoom) {
  ServeOptions o = TestOptions();
  o.max_connections = 8;
  o.timeout_seconds = 10;
  Running s(o);
  ASSERT_TRUE(s.ok()) << s.error();
  {
    std::vector<std::unique_ptr<Connection>> idle;
    for (int i = 0; i < 8; ++i) {
      idle.push_back(std::make_unique<Connection>(s.port()));
      idle.back()->Send(RequestText("GET", "/v1/health"));
      EXPECT_EQ(idle.back()->Read().status, 200);
    }
    // Fresh: not closed for a newcomer, which is refused.
    EXPECT_EQ(Fetch(s.port(), "GET", "/v1/health").status, 503);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    std::vector<std::unique_ptr<Connection>> newcomers;
    for (int i = 0; i < 3; ++i) {
      newcomers.push_back(std::make_unique<Connection>(s.port()));
      newcomers.back()->Send(RequestText("GET", "/v1/health"));
      EXPECT_EQ(newcomers.back()->Read().status, 200);
    }
    for (int i = 0; i < 3; ++i) {  // the longest idle went first
      EXPECT_TRUE(idle[static_cast<size_t>(i)]->ClosesWithin(std::chrono::seconds(2))) << i;
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the idle ones are let go
  std::vector<std::unique_ptr<Connection>> bodies;
  for (int i = 0; i < 8; ++i) {
    bodies.push_back(std::make_unique<Connection>(s.port()));
    bodies.back()->Send(
        "POST /v1/identify HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1000\r\n\r\nab");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(Fetch(s.port(), "GET", "/v1/health").status, 200);
  EXPECT_EQ(bodies[0]->Read().status, 503);  // the body received longest
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string m = Fetch(s.port(), "GET", "/metrics").body;
  EXPECT_NE(m.find("sorn_http_connections_evicted_total{reason=\"idle\"} 3"), std::string::npos)
      << m;
  EXPECT_NE(m.find("sorn_http_connections_evicted_total{reason=\"slow\"} 1"), std::string::npos)
      << m;
}

TEST(ServeHostileTest, ConnectionsOverTheCapAreRefused) {
  ServeOptions o = TestOptions();
  o.max_connections = 3;
  Running s(o);
  ASSERT_TRUE(s.ok()) << s.error();
  std::vector<std::unique_ptr<Connection>> held;
  for (int i = 0; i < 3; ++i) held.push_back(std::make_unique<Connection>(s.port()));
  Connection over(s.port());
  over.Send(RequestText("GET", "/v1/health"));
  const Answer a = over.Read();
  EXPECT_EQ(a.status, 503);
  EXPECT_TRUE(json::parse(a.body).contains("error"));
  held.pop_back();
  bool served = false;  // once one closes, a new connection is served
  for (int i = 0; i < 100 && !served; ++i) {
    served = Healthy(s.port());
    if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(served);
}

class ServeReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    alpha_ = sorn::testing::Pack({sorn::testing::Def("Alpha type", "PDF").Pattern(0, "%PDF")});
    beta_ = sorn::testing::Pack({sorn::testing::Def("Beta type", "PDF").Pattern(0, "%PDF")});
    std::shared_ptr<const Pack> p;
    ASSERT_TRUE(Pack::FromBytes(alpha_, &p).ok());
    alpha_sha_ = p->sha256();
    ASSERT_TRUE(Pack::FromBytes(beta_, &p).ok());
    beta_sha_ = p->sha256();
    pack_ = dir_.Write("serving.SRN", alpha_);
    pdf_ = ReadFile(kSamples + "/documents/sample.pdf");
  }
  std::string TypeNow(uint16_t port) {
    return json::parse(PostRaw(port, "", pdf_).body)["candidates"][0]["type"];
  }
  sorn::testing::TempDir dir_;
  std::string alpha_, beta_, alpha_sha_, beta_sha_, pack_, pdf_;
};

TEST_F(ServeReloadTest, ReloadsUnderLoadFailNoRequestAndSwitchThePack) {
  ServeOptions o = TestOptions();
  o.pack_file = pack_;
  Running s(o);
  ASSERT_TRUE(s.ok()) << s.error();
  ASSERT_EQ(TypeNow(s.port()), "Alpha type");

  std::atomic<bool> done{false};
  std::atomic<int> answered{0}, wrong{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < 8; ++c) {
    clients.emplace_back([&] {
      Connection conn(s.port());
      const auto end = Clock::now() + std::chrono::seconds(20);
      for (int i = 0; i < 2000 && !done && Clock::now() < end; ++i) {
        conn.Send(RequestText("POST", "/v1/identify", pdf_));
        const Answer a = conn.Read();
        const bool alpha = a.header("sorn-pack") == alpha_sha_;
        const bool ok =
            a.status == 200 && (alpha || a.header("sorn-pack") == beta_sha_) &&
            json::parse(a.body)["candidates"][0]["type"] == (alpha ? "Alpha type" : "Beta type");
        (ok ? answered : wrong).fetch_add(1);
        if (!ok) return;
      }
    });
  }
  for (int i = 0; i < 10; ++i) {
    WriteFileAtomically(pack_, i % 2 == 0 ? beta_ : alpha_);
    const Answer r = Fetch(s.port(), "POST", "/v1/reload");
    EXPECT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(json::parse(r.body)["pack"]["sha256"], i % 2 == 0 ? beta_sha_ : alpha_sha_);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  done = true;
  for (std::thread& t : clients) t.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(answered, 8);
  EXPECT_EQ(TypeNow(s.port()), "Alpha type");  // the last reload's

  // A pack that does not load leaves the old one serving, and says why.
  WriteFileAtomically(pack_, "not a pack at all");
  const Answer bad = Fetch(s.port(), "POST", "/v1/reload");
  EXPECT_EQ(bad.status, 422);
  EXPECT_NE(json::parse(bad.body)["error"].get<std::string>().find(pack_), std::string::npos);
  EXPECT_EQ(TypeNow(s.port()), "Alpha type");
  const std::string metrics = Fetch(s.port(), "GET", "/metrics").body;
  EXPECT_NE(metrics.find("sorn_pack_reloads_total{result=\"ok\"} 10"), std::string::npos);
  EXPECT_NE(metrics.find("sorn_pack_reloads_total{result=\"failed\"} 1"), std::string::npos);
}

// Damaged packs: refused at the start, and by a reload, which keeps the old
// pack serving, says why and is counted.
TEST_F(ServeReloadTest, ADamagedPackIsRefusedAndTheOldOneServes) {
  std::vector<DefinitionSource> defs;
  for (int i = 0; i < 300; ++i) {
    defs.push_back(
        sorn::testing::Def("Type " + std::to_string(i), "T").Pattern(0, "Q" + std::to_string(i)));
  }
  defs.push_back(sorn::testing::Def("Gamma type", "PDF").Pattern(0, "%PDF"));
  const std::string big = sorn::testing::Pack(defs);
  std::string flipped = big;
  for (size_t i = 96; i < flipped.size(); i += 97) flipped[i] = static_cast<char>(~flipped[i]);
  std::string huge_header = big.substr(0, 32);
  huge_header[31] = '\x7f';
  struct Damage {
    const char* name;
    std::string bytes, says;
  };
  const Damage damages[] = {
      {"cut in half", big.substr(0, big.size() / 2), "damaged pack"},
      {"caught mid-write", big.substr(0, big.size() * 3 / 5), "damaged pack"},
      {"every 97th byte flipped", flipped, "damaged pack"},
      {"no definitions", sorn::testing::Pack({}), "holds no definitions"},
      {"not a pack", "not a pack at all", "not a definitions pack"},
  };
  ServeOptions o = TestOptions();
  o.pack_file = pack_;
  Running s(o);
  ASSERT_TRUE(s.ok()) << s.error();
  int refused = 0;
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    WriteFileAtomically(pack_, d.bytes);
    const Answer a = Fetch(s.port(), "POST", "/v1/reload");
    ++refused;
    EXPECT_EQ(a.status, 422) << a.body;
    const std::string error = json::parse(a.body)["error"];
    EXPECT_NE(error.find(pack_), std::string::npos) << error;
    EXPECT_NE(error.find(d.says), std::string::npos) << error;
    EXPECT_EQ(json::parse(a.body)["pack"]["sha256"], alpha_sha_);
    EXPECT_EQ(TypeNow(s.port()), "Alpha type");
    Running other(o);  // --pack of the same file, at the start
    EXPECT_FALSE(other.ok());
    EXPECT_NE(other.error().find(d.says), std::string::npos) << other.error();
  }
  // A header that declares 2 GiB, the rest of the file sparse: refused
  // without reading it.
  dir_.WriteSparse("serving.SRN", uint64_t{3} << 30, {{0, huge_header}});
  const Answer a = Fetch(s.port(), "POST", "/v1/reload");
  ++refused;
  EXPECT_EQ(a.status, 422) << a.body;
  EXPECT_NE(a.body.find("more than the 268435456 taken"), std::string::npos) << a.body;
  const std::string metrics = Fetch(s.port(), "GET", "/metrics").body;
  EXPECT_NE(metrics.find("sorn_pack_reloads_total{result=\"failed\"} " + std::to_string(refused)),
            std::string::npos)
      << metrics;
  EXPECT_NE(metrics.find("sorn_pack_reloads_total{result=\"ok\"} 0"), std::string::npos);
}

TEST(ServeStopTest, ARequestInFlightFinishesAfterStop) {
  Running s(TestOptions());
  ASSERT_TRUE(s.ok()) << s.error();
  const std::string pdf = ReadFile(kSamples + "/documents/sample.pdf");
  Connection idle(s.port());
  Connection busy(s.port());
  const std::string request = RequestText("POST", "/v1/identify", pdf);
  ASSERT_TRUE(busy.Send(request.substr(0, request.size() / 2)));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the header is in
  s.server().Stop();
  EXPECT_TRUE(idle.ClosesWithin(std::chrono::seconds(5)));
  ASSERT_TRUE(busy.Send(request.substr(request.size() / 2)));
  const Answer a = busy.Read();
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(a.header("connection"), "close");
  const auto t0 = Clock::now();
  s.Stop();  // Run has returned
  EXPECT_LT(Clock::now() - t0, std::chrono::seconds(5));
  EXPECT_FALSE(Connection(s.port()).connected());
}

// `sorn serve` as a process: the port it says it listens on, SIGHUP,
// SIGTERM with a request in flight.
class ServeProcess {
 public:
  explicit ServeProcess(const std::vector<std::string>& args) {
    int err[2];
    if (::pipe(err) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(err[1], 2);
      ::close(err[0]);
      std::vector<char*> argv;
      std::vector<std::string> all = {kSorn, "serve"};
      all.insert(all.end(), args.begin(), args.end());
      for (std::string& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(kSorn.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(err[1]);
    err_ = err[0];
    const std::string said = ReadUntil("/\n", std::chrono::seconds(20));
    const size_t at = said.find("127.0.0.1:");
    if (at != std::string::npos) port_ = static_cast<uint16_t>(std::stoi(said.substr(at + 10)));
  }
  ~ServeProcess() {
    if (pid_ > 0 && status_ < 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (err_ >= 0) ::close(err_);
  }
  uint16_t port() const { return port_; }
  void Signal(int sig) const { ::kill(pid_, sig); }
  // What it writes on standard error until `mark`, at most `limit`.
  std::string ReadUntil(const std::string& mark, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (said_.find(mark) == std::string::npos && Clock::now() < end) {
      pollfd p{err_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buf[512];
      const ssize_t n = ::read(err_, buf, sizeof buf);
      if (n <= 0) break;
      said_.append(buf, static_cast<size_t>(n));
    }
    return said_;
  }
  // The exit status, waiting at most `limit`; -1 if it has not ended.
  int Wait(std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (status_ < 0 && Clock::now() < end) {
      int st = 0;
      if (::waitpid(pid_, &st, WNOHANG) == pid_) {
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    return status_;
  }

 private:
  pid_t pid_ = -1;
  int err_ = -1;
  uint16_t port_ = 0;
  int status_ = -1;
  std::string said_;
};

TEST_F(ServeReloadTest, SignalsReloadAndStopTheProcess) {
  ServeProcess p({"--listen", "127.0.0.1:0", "--pack", pack_, "--threads", "2"});
  ASSERT_NE(p.port(), 0) << p.ReadUntil("\n", std::chrono::seconds(1));
  EXPECT_EQ(TypeNow(p.port()), "Alpha type");

  WriteFileAtomically(pack_, beta_);
  p.Signal(SIGHUP);
  EXPECT_NE(p.ReadUntil("reloaded", std::chrono::seconds(10)).find(beta_sha_), std::string::npos);
  EXPECT_EQ(TypeNow(p.port()), "Beta type");

  Connection busy(p.port());
  const std::string request = RequestText("POST", "/v1/identify", pdf_);
  ASSERT_TRUE(busy.Send(request.substr(0, request.size() - 10)));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  p.Signal(SIGTERM);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(busy.Send(request.substr(request.size() - 10)));
  EXPECT_EQ(busy.Read().status, 200);
  EXPECT_EQ(p.Wait(std::chrono::seconds(10)), 0);
}

// With standard error a pipe that nobody reads, SIGHUPs (each logged) do
// not hold up the server; a refused reload is logged too.
TEST_F(ServeReloadTest, LoggingNeverHoldsUpServing) {
  // A long name makes long lines: the pipe fills after a hundred or so.
  const std::string pack = dir_.Write(std::string(200, 'p') + ".SRN", alpha_);
  ServeProcess p({"--listen", "127.0.0.1:0", "--pack", pack, "--threads", "2"});
  ASSERT_NE(p.port(), 0);
  WriteFileAtomically(pack, alpha_.substr(0, alpha_.size() - 3));
  p.Signal(SIGHUP);
  EXPECT_NE(p.ReadUntil("reload refused", std::chrono::seconds(10)).find("damaged pack"),
            std::string::npos);
  WriteFileAtomically(pack, alpha_);
  // From here on nobody reads standard error.
  for (int i = 0; i < 3000; ++i) {
    p.Signal(SIGHUP);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Fetch(p.port(), "GET", "/v1/health").status, 200) << i;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(TypeNow(p.port()), "Alpha type");
}

TEST(ServeStartTest, ABadPackRootOrAddressStopsTheStart) {
  sorn::testing::TempDir dir;
  const std::string junk = dir.Write("junk.SRN", "not a pack");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {{"--pack", junk, "--listen", "127.0.0.1:0"}, 1, junk},
      {{"--root", dir.File("missing"), "--listen", "127.0.0.1:0"}, 1, "--root"},
      {{"--listen", "192.0.2.1:8390"}, 1, "--listen"},  // not an address of this machine
      {{"--listen", "nowhere"}, 2, "--listen"},
      {{"--threads", "0"}, 2, "--threads"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"serve"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto o = sorn::testing::RunProgram(kSorn, args);
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    const auto lines = std::count(o.err.begin(), o.err.end(), '\n');
    EXPECT_TRUE(lines == 1 || (c.status == 2 && lines == 2)) << o.err;
  }
}

}  // namespace
}  // namespace sorn::serve
