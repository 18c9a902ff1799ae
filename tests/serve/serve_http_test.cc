// sorn serve over loopback: every endpoint and the answers against
// `sorn --json` for the same bytes, by upload, by path and by walk.
#include "serve_support.h"

namespace sorn::serve {
namespace {

// Starts a server on loopback, sends it requests over sockets and compares the parsed JSON with
// what the sorn program prints for the same bytes, so the program's output serves as the
// reference. Bodies travel raw, multipart or chunked; lookups by path, walks and looks inside an
// archive need a root, which a temporary folder provides. Where the server names a file relative
// to its root, the test rewrites the program's name for it before comparing. The metrics check
// counts requests made earlier in its own test, so it depends on what was sent before it.
TEST(ServeSamplesTest, EveryCommittedSampleAnswersAsSornJson) {
  Running s(TestOptions());
  ASSERT_TRUE(s.ok()) << s.error();
  const std::vector<std::string> paths = SamplePaths();
  ASSERT_GT(paths.size(), 100u);
  const auto want = SornRecords({"--json", "--check-ext"}, paths);
  // Equal sizes show that no path lacks a record; the lookups by path below rely on that.
  ASSERT_EQ(want.size(), paths.size());

  // Raw bodies, one keep-alive connection for all.
  Connection c(s.port());
  for (const std::string& p : paths) {
    // The path goes along as the name, since the expected records carry it and were made with
    // --check-ext, which needs an extension to compare with.
    ASSERT_TRUE(c.Send(RequestText("POST", "/v1/identify?name=" + QueryEscape(p), ReadFile(p))));
    const Answer a = c.Read();
    ASSERT_EQ(a.status, 200) << p << ": " << a.body;
    EXPECT_EQ(json::parse(a.body), want.at(p)) << p;
  }
  // Multipart bodies of 25 files each.
  for (size_t first = 0; first < paths.size(); first += 25) {
    std::vector<std::pair<std::string, std::string>> files;
    // The bound is clamped for the last batch: with 110 paths the batch that starts at 100 holds
    // 10 files, not 25.
    for (size_t i = first; i < std::min(paths.size(), first + 25); ++i) {
      files.emplace_back(paths[i], ReadFile(paths[i]));
    }
    const Answer a = PostMultipart(s.port(), files);
    ASSERT_EQ(a.status, 200) << a.body;
    const json got = json::parse(a.body)["files"];
    ASSERT_EQ(got.size(), files.size());
    // Results are matched by position, so the reply must list the files in the order of the
    // upload.
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(got[i], want.at(files[i].first));
  }
  // Without a name a body is what sorn says of standard input; an empty
  // body is empty.
  for (const char* sample :
       {"/office/sample.docx", "/documents/sample.pdf", "/audio/bwf.wav", ""}) {
    const std::string bytes = *sample ? ReadFile(kSamples + sample) : "";
    // No --check-ext here: a body without a name has no extension to check.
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
  // The docx is padded with zeros to 2 MiB past the limit less its own size, then appended once
  // more, so the total is exactly the limit plus 2 MiB. Both ends are then real docx bytes. The
  // tail matters because a docx is a ZIP file, whose directory sits at the end.
  void SetUp() override {
    const std::string docx = ReadFile(kSamples + "/office/sample.docx");
    bytes_ = docx;
    bytes_.resize(kWholeFileLimit + (size_t{2} << 20) - docx.size(), '\0');
    bytes_ += docx;
    ASSERT_GT(bytes_.size(), kWholeFileLimit);
    file_ = dir_.Write("big.docx", bytes_);
  }
  sorn::testing::TempDir dir_;
  // The same bytes as the file on disk, kept in memory for the uploads.
  std::string bytes_;
  std::string file_;
};

TEST_F(LargeBodyTest, EveryWayInEqualsTheFile) {
  ServeOptions o = TestOptions();
  // The folder of the big file becomes the root, so that the lookup by path further down can reach
  // it as big.docx.
  o.root = dir_.path();
  Running s(o);
  ASSERT_TRUE(s.ok()) << s.error();
  json want = json::parse(sorn::testing::RunProgram(kSorn, {"--json", "--check-ext", file_}).out);
  ASSERT_EQ(want["size"], bytes_.size());

  // The full path is sent as the name because the program was given that path and repeats it in
  // its record.
  const std::string named = "?name=" + QueryEscape(file_);
  EXPECT_EQ(json::parse(PostRaw(s.port(), named, bytes_).body), want);
  EXPECT_EQ(json::parse(PostMultipart(s.port(), {{file_, bytes_}}).body)["files"][0], want);

  std::string chunked;
  // Cuts the body into HTTP chunks: the size in hex, a line end, the bytes, a line end. A full
  // piece of 1000003 bytes is announced as f4243, and the last piece is whatever remains. The odd
  // size keeps the cuts away from round buffer boundaries.
  for (size_t at = 0; at < bytes_.size(); at += 1000003) {
    const std::string piece = bytes_.substr(at, 1000003);
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    chunked += size + piece + "\r\n";
  }
  // A chunk of size zero ends the body; without it the server would go on waiting for more.
  chunked += "0\r\n\r\n";
  const Answer a =
      Fetch(s.port(), "POST", "/v1/identify" + named, chunked, {{"Transfer-Encoding", "chunked"}});
  EXPECT_EQ(json::parse(a.body), want);

  // A lookup by path names the file relative to the root, so this one field of the expected record
  // changes and the rest must stay equal.
  want["file"] = "big.docx";
  EXPECT_EQ(json::parse(Fetch(s.port(), "GET", "/v1/identify?path=big.docx").body), want);

  json explained = json::parse(
      sorn::testing::RunProgram(kSorn, {"--json", "--explain", "--check-ext", file_}).out);
  EXPECT_EQ(json::parse(PostRaw(s.port(), named + "&explain=1", bytes_).body), explained);
}

// A raw body is kept whole up to the whole-file limit and streamed past it,
// in room kept from one request to the next: at the limit, one byte past
// it and a small body after them, each answers as its file does.
TEST_F(LargeBodyTest, RawBodiesAtTheLimitAndAfterItEqualTheirFiles) {
  ServeOptions o = TestOptions();
  o.threads = 1;  // one room, used by each body in turn
  Running s(o);
  ASSERT_TRUE(s.ok()) << s.error();
  const std::string docx = ReadFile(kSamples + "/office/sample.docx");
  // The small body comes last on purpose: bytes left in the room by the two large ones would
  // change its answer or its size.
  for (const size_t size : {size_t{kWholeFileLimit}, size_t{kWholeFileLimit} + 1, docx.size()}) {
    // Takes the head of the big body and ends it with the docx, giving exactly the wanted size.
    // For the last size the head is zero bytes long, and the body is the plain docx.
    std::string bytes = bytes_.substr(0, size - docx.size());
    bytes += docx;
    const json want = json::parse(sorn::testing::RunProgram(kSorn, {"--json", "-"}, bytes).out);
    ASSERT_EQ(want["size"], size);
    EXPECT_EQ(json::parse(PostRaw(s.port(), "", bytes).body), want) << size;
  }
}

// The requests made here are counted again at the end through /metrics, so adding, dropping or
// moving one before that point changes the expected numbers.
TEST(ServeEndpointsTest, FormatsHealthMetricsPageAndErrors) {
  ServeOptions o = TestOptions();
  Running s(o);
  ASSERT_TRUE(s.ok()) << s.error();
  // The server runs on the built-in pack too, so this copy supplies the expected hash, count and
  // first format.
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
  // Definitions are numbered from 1 while the JSON array starts at 0, so definition 1 is compared
  // with element 0.
  const Format& first = pack->format(1);
  EXPECT_EQ(f["formats"][0], json({{"definition", 1},
                                   {"id", ToUtf8(first.id)},
                                   {"type", ToUtf8(first.type)},
                                   {"ext", ToUtf8(first.ext)},
                                   {"mime", ToUtf8(first.mime)},
                                   {"puid", cli::PuidList(first.puid)}}));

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
  // The server's own script tag is cut out first, because the search for src= below would find it.
  // One occurrence is erased, so a second script would still fail the test.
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
  // A known path with the wrong method gives 405 and an unknown path 404. Bad parameters give 400,
  // and a lookup by path without a root is refused with 403.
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
  // Two uploads succeeded, the pdf and the docx, so the 200 count and the timing count are 2 and
  // the received bytes are the sum of both sizes. The four 400s are the GET without a path, n=0,
  // the unknown parameter and the broken escape. The pack line stops after the hash, leaving room
  // for whatever follows it.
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
  // The root is a subfolder, so that secret.pdf can lie beside it, within reach of a path or link
  // that climbs out. The jpg holds a docx, which gives the extension check a mismatch to report.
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
    // Opening a pipe for reading normally blocks until someone writes, so a server that opened
    // this one would hang.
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
  // Paths that climb out, start at the file system's root or pass through a link get 403, even the
  // link whose target lies inside. The %00 row matters because a C path call would stop at the
  // zero byte and find the real pdf.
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
    // The path goes in as written, without QueryEscape, so that the escapes in the table reach the
    // server as they stand.
    const Answer a = Fetch(s.port(), "GET", "/v1/identify?path=" + c.path);
    EXPECT_EQ(a.status, c.status) << c.path << ": " << a.body;
    if (c.status != 200) {
      EXPECT_TRUE(json::parse(a.body).contains("error")) << c.path;
    }
  }
  // Folders and pipes are answered with 200 and a status in place of candidates.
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
  // Swaps the root's own path for a dot: the root followed by /docs/sample.pdf becomes
  // ./docs/sample.pdf, the form a walk of path=. gives.
  for (json& j : want) j["file"] = "." + j["file"].get<std::string>().substr(root_.size());
  const Answer a = Fetch(s.port(), "GET", "/v1/identify?path=.&recursive=1");
  ASSERT_EQ(a.status, 200) << a.body;
  EXPECT_EQ(a.header("content-type"), "application/x-ndjson; charset=utf-8");
  ASSERT_EQ(want.size(), 6u);  // docs/sample.pdf, etc, in, out, pipe, renamed.jpg
  // The closing line counts the records before it, not itself. Comparing whole vectors also checks
  // the order of the walk.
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
  // The request is sent but the answer is left unread, so the server fills the socket buffers and
  // has to wait in mid-walk.
  ASSERT_TRUE(c.Send(RequestText("GET", "/v1/identify?path=.&recursive=1&explain=1")));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the server waits on the socket
  s.server().Stop();
  const Answer a = c.Read();
  // The status line went out before the stop, so it still says 200; the last line is where a
  // client learns that the walk was cut.
  ASSERT_EQ(a.status, 200);
  const std::vector<json> lines = JsonLines(a.body);
  ASSERT_FALSE(lines.empty());
  const json& end = lines.back();
  EXPECT_EQ(end["status"], "end");
  EXPECT_EQ(end["complete"], false);
  // The end line is not a record: 1201 lines would mean 1200 records. Fewer than 8000 shows that
  // the stop really cut the walk.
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
  // More than one record means that entries of the archive were reported besides the archive
  // itself.
  ASSERT_GT(want.size(), 1u);
  for (json& j : want) {
    // A record for an entry holds the archive's path as the first element of its inside list,
    // while the archive's own record has it under file. The reference lets one assignment rewrite
    // either place.
    json& named = j.contains("inside") ? j["inside"][0] : j["file"];
    named = "docs/sample.jar";
  }
  const Answer a = Fetch(s.port(), "GET", "/v1/identify?path=docs/sample.jar&inside=1");
  ASSERT_EQ(a.status, 200) << a.body;
  EXPECT_EQ(a.header("content-type"), "application/x-ndjson; charset=utf-8");
  EXPECT_EQ(JsonLines(a.body), want);
  // A request is for one file or for a walk, so asking for both is a bad request.
  EXPECT_EQ(Fetch(s.port(), "GET", "/v1/identify?path=docs&inside=1&recursive=1").status, 400);
  std::filesystem::remove(root_ + "/docs/sample.jar");
}

// A request's bytes and the status that must answer them; after each, the
// server still serves.

}  // namespace
}  // namespace sorn::serve
