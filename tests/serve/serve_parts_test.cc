// The parts of sorn serve apart from HTTP: the query, the listen address,
// the multipart splitter, and lookups beneath a root.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "beneath.h"
#include "multipart.h"
#include "options.h"
#include "query.h"
#include "support/test_support.h"

namespace sorn::serve {
namespace {

// Calls the parsers, the multipart splitter and the root lookups directly, without a server. Most
// tests walk a table of inputs and check the outcome, the values on success and a message on
// failure. The splitter is fed pieces of a body, hands its parts to a handler and must then be
// finished, as some faults show up just at the end. A lookup beneath the root fills an entry,
// whose descriptor is what later reads and listings use.
TEST(QueryTest, TargetsSplitAndDecode) {
  Target t;
  std::string error;
  ASSERT_TRUE(ParseTarget("/v1/identify?path=a%20b+c&n=3&&flag&x=%00%2F", &t, &error));
  EXPECT_EQ(t.path, "/v1/identify");
  // Both %20 and + decode to a space, the empty piece between the two ampersands is dropped, and a
  // bare flag has an empty value. The last value needs its explicit length, because a string built
  // from the literal alone would stop at the zero byte.
  const std::vector<std::pair<std::string, std::string>> want = {
      {"path", "a b c"}, {"n", "3"}, {"flag", ""}, {"x", std::string("\0/", 2)}};
  EXPECT_EQ(t.params, want);
  // An escape cut short, one with letters that are not hex, and one in a parameter's name; the
  // message must show the percent sign.
  for (const char* bad : {"/?a=%2", "/?a=%zz", "/?%=1"}) {
    EXPECT_FALSE(ParseTarget(bad, &t, &error)) << bad;
    EXPECT_NE(error.find('%'), std::string::npos);
  }
}

TEST(QueryTest, IdentifyParametersAreCheckedByMethod) {
  struct Case {
    const char* target;
    Method method;
    bool ok;
    // Zero means no limit on the number of candidates; it is also what all=1 gives.
    int32_t top;
    bool explain;
  };
  // Besides wrong values, the table refuses a repeated parameter, an unknown one, and one that
  // belongs to the other method.
  const Case cases[] = {
      {"/?n=3&explain=1", Method::kPost, true, 3, true},
      {"/?n=3&all=1", Method::kPost, true, 0, false},  // all wins over n
      {"/?explain", Method::kPost, true, 0, true},     // a bare flag is on
      {"/?explain=0&name=x.pdf", Method::kPost, true, 0, false},
      {"/?path=a&recursive=1", Method::kGet, true, 0, false},
      {"/?path=a&inside=1", Method::kGet, true, 0, false},
      {"/?path=a&inside=1&recursive=1", Method::kGet, false, 0, false},  // a file or a walk
      {"/?inside=1", Method::kPost, false, 0, false},                    // inside is for GET
      {"/?n=0", Method::kPost, false, 0, false},
      {"/?n=-1", Method::kPost, false, 0, false},
      {"/?n=2x", Method::kPost, false, 0, false},
      {"/?explain=2", Method::kPost, false, 0, false},
      {"/?n=1&n=2", Method::kPost, false, 0, false},
      {"/?colour=red", Method::kPost, false, 0, false},
      {"/?path=a", Method::kPost, false, 0, false},  // path is for GET
      {"/?name=a", Method::kGet, false, 0, false},   // name is for POST
  };
  for (const Case& c : cases) {
    Target t;
    std::string error;
    // Splitting must succeed for all rows, since their faults lie in what the parameters mean and
    // not in how they are escaped.
    ASSERT_TRUE(ParseTarget(c.target, &t, &error));
    IdentifyParams p;
    EXPECT_EQ(ParseIdentifyParams(t, c.method, &p, &error), c.ok) << c.target;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.target;
      // After a refusal the parsed values are not looked at.
      continue;
    }
    EXPECT_EQ(p.top, c.top) << c.target;
    EXPECT_EQ(p.explain, c.explain) << c.target;
  }
}

TEST(OptionsTest, ListenAddresses) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    uint16_t port;
  };
  // An IPv6 host needs brackets, because its own colons would otherwise hide where the port
  // starts. 65536 is one past the largest port and would wrap to 0 in 16 bits, which is itself a
  // valid choice.
  const Case cases[] = {
      {"127.0.0.1:8390", true, "127.0.0.1", 8390},
      {"[::1]:0", true, "::1", 0},
      {"localhost:65535", true, "localhost", 65535},
      {"127.0.0.1", false, "", 0},
      {"127.0.0.1:65536", false, "", 0},
      {"::1:80", false, "", 0},
      {":80", false, "", 0},
      {"[::1:80", false, "", 0},
      {"host:8x", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string host, error;
    // Starts at 1 so that the row expecting port 0 fails if the parser leaves the port unwritten.
    uint16_t port = 1;
    EXPECT_EQ(ParseListen(c.text, &host, &port, &error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(host, c.host);
      EXPECT_EQ(port, c.port);
    } else {
      EXPECT_NE(error.find("--listen"), std::string::npos);
    }
  }
}

// What a splitter handed on, as text: "[name|filename|type]contents<end>".
class Recorder : public MultipartSplitter::Handler {
 public:
  void PartBegin(const PartHeaders& h) override {
    // A dash marks a part without a filename, which keeps it apart from one whose filename is
    // empty.
    events += "[" + h.name + "|" + (h.has_filename ? h.filename : "-") + "|" + h.content_type + "]";
  }
  // Appends without a separator, so contents delivered in one call or in many give the same text.
  void PartData(std::string_view bytes) override { events += bytes; }
  void PartEnd() override { events += "<end>"; }
  std::string events;
};

// The first part has escaped quotes in its filename and contents that begin like a delimiter,
// which the splitter must hold back and then hand on as data. The second has padding after its
// delimiter, a lower-case header name and an unquoted value. The third has neither headers nor
// contents.
const char kBody[] =
    "preamble, ignored\r\n"
    "--XyZ\r\n"
    "Content-Disposition: form-data; name=\"a\"; filename=\"one \\\"q\\\" \\x.txt\"\r\n"
    "Content-Type: text/plain\r\n"
    "\r\n"
    "line one\r\n--XyNot the boundary\r\n-\r\n"
    "--XyZ  \r\n"
    "content-disposition: form-data; name=field\r\n"
    "\r\n"
    "value\r\n"
    "--XyZ\r\n"
    "\r\n"
    "\r\n"
    "--XyZ--\r\n"
    "epilogue, ignored --XyZ";
// The line end before a delimiter belongs to the delimiter, so the second part is value with
// nothing after it.
const char kEvents[] =
    "[a|one \"q\" x.txt|text/plain]line one\r\n--XyNot the boundary\r\n-<end>"
    "[field|-|]value<end>"
    "[|-|]<end>";

TEST(MultipartTest, PartsComeOutTheSameHoweverTheBodyIsCut) {
  const std::string body = kBody;
  {
    Recorder r;
    MultipartSplitter s("XyZ", &r);
    ASSERT_TRUE(s.Feed(body));
    ASSERT_TRUE(s.Finish()) << s.error();
    EXPECT_EQ(r.events, kEvents);
    EXPECT_EQ(s.parts(), 3u);
  }
  {
    Recorder r;
    MultipartSplitter s("XyZ", &r);
    // One byte at a time, so that a delimiter or header is never seen whole in a single call.
    for (const char c : body) ASSERT_TRUE(s.Feed(std::string_view(&c, 1)));
    ASSERT_TRUE(s.Finish());
    EXPECT_EQ(r.events, kEvents);
  }
  // Tries each place to cut the body in two, including both ends, where one of the pieces is
  // empty.
  for (size_t cut = 0; cut <= body.size(); ++cut) {
    Recorder r;
    MultipartSplitter s("XyZ", &r);
    ASSERT_TRUE(s.Feed(std::string_view(body).substr(0, cut)));
    ASSERT_TRUE(s.Feed(std::string_view(body).substr(cut)));
    ASSERT_TRUE(s.Finish()) << cut;
    EXPECT_EQ(r.events, kEvents) << "cut at " << cut;
  }
}

TEST(MultipartTest, BodyMayOpenWithItsDelimiter) {
  Recorder r;
  MultipartSplitter s("b", &r);
  // There is no line end before the first delimiter and none after the closing one; both must be
  // accepted.
  ASSERT_TRUE(s.Feed("--b\r\nContent-Disposition: form-data; filename=f\r\n\r\nx\r\n--b--"));
  ASSERT_TRUE(s.Finish());
  EXPECT_EQ(r.events, "[|f|]x<end>");
}

TEST(MultipartTest, MalformedBodiesAreRefused) {
  const std::string long_header(MultipartSplitter::kMaxPartHeaderBytes + 1, 'h');
  std::string many;
  // The loop runs one time more than the limit, giving one part too many.
  for (size_t i = 0; i <= MultipartSplitter::kMaxParts; ++i) many += "--b\r\n\r\nx\r\n";
  struct Case {
    std::string body;
    // Either way Finish must fail, so a fault found while feeding is not forgotten.
    bool feed_ok;  // the fault shows while feeding, else at the end
  };
  // The first three bodies could still be completed by more bytes, so just the end shows their
  // fault. The others break a rule on the spot, among them too much padding, too long a header and
  // too many parts.
  const Case cases[] = {
      {"no delimiter at all", true},
      {"--b\r\n\r\nunterminated", true},
      {"--b\r\n\r\nx\r\n--b", true},  // a delimiter, but not the closing one
      {"--bx\r\n\r\n--b--", false},   // a delimiter run on into other text
      {"--b junk\r\n\r\nx\r\n--b--", false},
      {"--b\r\nno colon here\r\n\r\nx\r\n--b--", false},
      {"--b\r\nName: " + long_header + "\r\n\r\nx\r\n--b--", false},
      {"--b" + std::string(300, ' ') + "\r\n\r\nx\r\n--b--", false},
      {many + "--b--", false},
  };
  for (const Case& c : cases) {
    Recorder r;
    MultipartSplitter s("b", &r);
    EXPECT_EQ(s.Feed(c.body), c.feed_ok) << c.body.substr(0, 40);
    EXPECT_FALSE(s.Finish()) << c.body.substr(0, 40);
    EXPECT_FALSE(s.error().empty());
  }
}

TEST(MultipartTest, BoundaryOfTheContentType) {
  struct Case {
    const char* type;
    bool ok;
    const char* boundary;
  };
  // The type and the parameter name match in either case, and a quoted boundary may hold spaces
  // and colons. The multipart standard allows at most 70 characters.
  const Case cases[] = {
      {"multipart/form-data; boundary=abc", true, "abc"},
      {"Multipart/Form-Data;charset=utf-8; BOUNDARY=\"a b:c\"", true, "a b:c"},
      {"multipart/form-data", false, ""},
      {"multipart/form-data; boundary=\"\"", false, ""},
      {"multipart/form-data; "
       "boundary=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
       false, ""},  // 71 characters
  };
  for (const Case& c : cases) {
    std::string boundary, error;
    // Holds for the rows with a bad boundary as well: being multipart and having a usable boundary
    // are separate questions.
    EXPECT_TRUE(IsMultipartFormData(c.type)) << c.type;
    EXPECT_EQ(MultipartBoundary(c.type, &boundary, &error), c.ok) << c.type;
    if (c.ok) {
      EXPECT_EQ(boundary, c.boundary);
    }
  }
  EXPECT_FALSE(IsMultipartFormData("application/octet-stream"));
  EXPECT_FALSE(IsMultipartFormData("multipart/mixed; boundary=x"));
}

// A root with a file, a folder, links in and out, a pipe and a socket.
class BeneathTest : public ::testing::Test {
 protected:
  // Builds the tree first and opens the root last. outside.txt lies beside the root, where one
  // step up or one link would reach it.
  void SetUp() override {
    root_dir_ = dir_.path() + "/root";
    ASSERT_EQ(::mkdir(root_dir_.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((root_dir_ + "/sub").c_str(), 0755), 0);
    dir_.Write("outside.txt", "secret");
    dir_.Write("root/a.txt", "hello");
    dir_.Write("root/sub/b.txt", "world");
    ASSERT_EQ(::symlink("a.txt", (root_dir_ + "/link-in").c_str()), 0);
    ASSERT_EQ(::symlink("../outside.txt", (root_dir_ + "/link-out").c_str()), 0);
    ASSERT_EQ(::symlink("/etc", (root_dir_ + "/etc-link").c_str()), 0);
    ASSERT_EQ(::symlink("sub", (root_dir_ + "/sub-link").c_str()), 0);
    ASSERT_EQ(::mkfifo((root_dir_ + "/pipe").c_str(), 0644), 0);
    ASSERT_TRUE(Root::Open(root_dir_, &root_).ok());
  }

  testing::TempDir dir_;
  std::string root_dir_;
  // Declared after the folder and so destroyed before it: the root is closed before its tree goes
  // away.
  std::unique_ptr<Root> root_;
};

TEST_F(BeneathTest, NothingOutsideTheRootIsOpened) {
  struct Case {
    std::string rel;
    Refusal::Why why;
    // Compared just for lookups that succeed; in the refused rows it is filler.
    Entry::Kind kind;
  };
  // Any step up is refused, even sub/../a.txt, which would end inside the root. The path with a
  // zero byte is given its length of 14, so that the part after the zero reaches the lookup.
  const Case cases[] = {
      {"a.txt", Refusal::Why::kNone, Entry::Kind::kFile},
      {"./sub//b.txt", Refusal::Why::kNone, Entry::Kind::kFile},
      {"sub/", Refusal::Why::kNone, Entry::Kind::kFolder},
      {".", Refusal::Why::kNone, Entry::Kind::kFolder},
      {"pipe", Refusal::Why::kNone, Entry::Kind::kSpecial},  // looked at, never opened
      {"../outside.txt", Refusal::Why::kOutside, Entry::Kind::kFile},
      {"sub/../a.txt", Refusal::Why::kOutside, Entry::Kind::kFile},
      {"sub/..", Refusal::Why::kOutside, Entry::Kind::kFile},
      {"/etc/passwd", Refusal::Why::kOutside, Entry::Kind::kFile},
      {"link-out", Refusal::Why::kOutside, Entry::Kind::kFile},
      {"link-in", Refusal::Why::kOutside, Entry::Kind::kFile},  // no link is followed
      {"etc-link/passwd", Refusal::Why::kOutside, Entry::Kind::kFile},
      {"sub-link/b.txt", Refusal::Why::kOutside, Entry::Kind::kFile},
      {std::string("a.txt\0/../../x", 14), Refusal::Why::kOutside, Entry::Kind::kFile},
      {"missing", Refusal::Why::kMissing, Entry::Kind::kFile},
      {"a.txt/x", Refusal::Why::kMissing, Entry::Kind::kFile},
  };
  for (const Case& c : cases) {
    Entry e;
    const Refusal r = root_->Lookup(c.rel, &e);
    EXPECT_EQ(r.why, c.why) << c.rel << ": " << r.message;
    if (c.why == Refusal::Why::kNone) {
      EXPECT_EQ(e.kind, c.kind) << c.rel;
    } else {
      // A refused lookup must leave no open descriptor behind.
      EXPECT_FALSE(e.fd.valid()) << c.rel;
      EXPECT_FALSE(r.message.empty());
    }
  }
}

TEST_F(BeneathTest, AFileIsReadThroughItsDescriptor) {
  Entry e;
  ASSERT_FALSE(root_->Lookup("sub/b.txt", &e).refused());
  // Takes the bare descriptor while the entry still holds it, so the entry has to outlive the
  // source.
  DescriptorSource source(e.fd.get());
  uint64_t size = 0;
  ASSERT_TRUE(source.Size(&size).ok());
  EXPECT_EQ(size, 5u);
  char out[8];
  size_t got = 0;
  // Reading 8 bytes from offset 2 of the 5-byte file finds 3. The buffer was not initialised, so
  // the zeros after them must come from ReadAt itself.
  ASSERT_TRUE(source.ReadAt(2, out, sizeof out, &got).ok());
  EXPECT_EQ(got, 3u);
  EXPECT_EQ(std::string(out, sizeof out), std::string("rld\0\0\0\0\0", 8));  // zero past the end
}

TEST_F(BeneathTest, AWalkSeesLinksAsLinks) {
  Entry e;
  ASSERT_FALSE(root_->Lookup(".", &e).refused());
  std::vector<std::string> names;
  ASSERT_TRUE(ListFolder(e.fd.get(), &names).ok());
  // The names are expected in sorted order, although a folder is read in no particular order.
  const std::vector<std::string> want = {"a.txt", "etc-link", "link-in", "link-out",
                                         "pipe",  "sub",      "sub-link"};
  EXPECT_EQ(names, want);
  Entry link;
  // Look describes a link, with its target as the detail and no descriptor, where Lookup refuses
  // the same name.
  ASSERT_TRUE(root_->Look(e.fd.get(), "link-out", &link).ok());
  EXPECT_EQ(link.kind, Entry::Kind::kLink);
  EXPECT_EQ(link.detail, "../outside.txt");
  EXPECT_FALSE(link.fd.valid());
}

}  // namespace
}  // namespace sorn::serve
