// sorn serve over loopback against hostile requests: bad requests, framing
// that could smuggle a request, cross-site reloads, slow clients, the cap.
#include "serve_support.h"

namespace sorn::serve {
namespace {

// Each case gets a connection of its own, since a refused request may cost the connection, and a
// health check follows each one so that a server brought down is blamed on the right case.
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
  // The sizes are picked against the limits. 100001 is one byte over max_body, and the chunk
  // length fffff is 1048575 bytes, far over it. The 400 headers are each under 60 bytes but come
  // to more than 23000 together, so it is their sum that has to be refused, whereas the case
  // before them has a single line of over 20000.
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
    // Without an answer the body is empty and is not JSON; the status check above has already
    // reported that case.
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
    // Only the sending side is closed: the server sees the body end at 100 of 5000 bytes, and the
    // 400 can still come back.
    conn.ShutdownSend();
    EXPECT_EQ(conn.Read().status, 400);
  }
  // A Content-Length shorter than the body: the rest is a bad next request.
  {
    // One Send carries both the 8-byte body and the junk after it, so the two answers must come in
    // order on this one connection: 200 for the body, then 400 for what follows.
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
    // The body is held back until the 100 has been read, and the final answer then arrives on the
    // same connection as a second Read.
    EXPECT_EQ(conn.Read().status, 100);
    conn.Send(pdf);
    EXPECT_EQ(conn.Read().status, 200);
  }
  // A client that goes away in the middle of an upload.
  for (int i = 0; i < 5; ++i) {
    // conn is destroyed at the end of each pass, with 50000 of the 90000 promised bytes unsent.
    Connection conn(s.port());
    conn.Send("POST /v1/identify HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 90000\r\n\r\n" +
              std::string(40000, 'z'));
  }
  EXPECT_TRUE(Healthy(s.port()));
  bool settled = false;  // every dropped connection is let go
  for (int i = 0; i < 100 && !settled; ++i) {
    // The 1 is the connection that fetches the metrics. The newline in the search text keeps 10 or
    // 15 from matching. The server may need a moment to notice the closed sockets, so this is
    // tried up to 100 times, 20 ms apart.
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
  // The pack is a valid one, so a smuggled reload would succeed and show up in the "ok" counter
  // read at the end.
  o.pack_file =
      dir.Write("p.SRN", sorn::testing::Pack({sorn::testing::Def("T", "T").Pattern(0, "T")}));
  Running s(o);
  ASSERT_TRUE(s.ok()) << s.error();
  // Complete in itself, with its own Host and a zero Content-Length, so it would run if the server
  // ever took these bytes for a next request.
  const std::string hidden =
      "POST /v1/reload HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n";
  // The length covers the hidden request exactly: going by Content-Length it is body, going by the
  // chunked framing it is a second request. That disagreement is what the mixed cases provoke.
  const std::string length = "Content-Length: " + std::to_string(hidden.size()) + "\r\n";
  const std::string head = "POST /v1/identify HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  struct Case {
    std::string name, bytes;
    int status;
  };
  // Where chunked framing could be honoured, a "0" chunk ends the body right before the hidden
  // request. Transfer-Encoding and Content-Length are tried in both orders with gzip, so that a
  // check that looks only at the first or the last field fails here.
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
    // The error answer alone is not enough: on a connection kept open, the bytes after the refused
    // header could still be parsed as a request.
    EXPECT_TRUE(conn.ClosesWithin(std::chrono::seconds(5))) << c.name;
  }
  // HTTP/1.0 needs no Host; sound chunked framing still works.
  EXPECT_EQ(Fetch(s.port(), "GET", "/v1/health").status, 200);
  {
    Connection conn(s.port());
    // Written by hand because RequestText puts HTTP/1.1 and a Host in each request.
    conn.Send("GET /v1/health HTTP/1.0\r\n\r\n");
    EXPECT_EQ(conn.Read().status, 200);
  }
  // Read after all the cases, so a reload carried out by any of them would make this differ from
  // 0.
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
  // Made before the token file is set in o, so this server asks for no token; the guarded one
  // below is built from the same options plus the token.
  Running open_server(o);
  ASSERT_TRUE(open_server.ok()) << open_server.error();
  // The test client names the host without a port: the origin of that.
  const std::string own = "http://127.0.0.1";
  // The file ends in a newline that the accepted requests below do not send, so the line end must
  // not count as part of the token.
  o.reload_token_file = dir.Write("token", "s3cret-token\n");
  Running guarded(o);
  ASSERT_TRUE(guarded.ok()) << guarded.error();
  struct Case {
    const char* name;
    const Running& server;
    sorn::testing::Fields fields;
    int status;
  };
  // The origin is held against the request's Host, which carries no port here; that is why even
  // the server's real port counts as another origin. The bad tokens are one of equal length that
  // differs in its last letter and one that is a prefix of the right one. A right token does not
  // make up for a foreign origin, and "bearer" in lower case is accepted.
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
      // The lookup is in lower case because Read stores header names that way.
      EXPECT_EQ(a.header("www-authenticate"), "Bearer realm=\"sorn serve\"");
    }
  }
  ServeOptions bad = o;
  // A file with nothing but a line end holds no token. The server has to refuse to start, with an
  // error naming the option, instead of running with an empty token.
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
  // Nothing is ever sent here. With a timeout of 1 second the close is due well before the 4
  // seconds checked below, which leaves room for a slow machine.
  EXPECT_TRUE(idle.ClosesWithin(std::chrono::seconds(5)));
  EXPECT_LT(Clock::now() - t0, std::chrono::seconds(4));

  // A header trickled in, each piece well inside the timeout: the header as
  // a whole must still arrive in time.
  Connection trickle(s.port());
  trickle.Send("GET /v1/health HTTP/1.1\r\n");
  // Twelve pieces 250 ms apart take about 3 seconds, three times the timeout, and the blank line
  // that would end the header is never sent. The loop stops early once a Send fails.
  for (int i = 0; i < 12 && trickle.Send("X-Slow: " + std::to_string(i) + "\r\n"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  EXPECT_EQ(trickle.Read().status, 408);

  // A body that stops arriving.
  Connection stall(s.port());
  // Three of 1000 bytes arrive and then nothing, so here the wait for more body has to run out,
  // not the wait for the header.
  stall.Send("POST /v1/identify HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1000\r\n\r\nabc");
  EXPECT_EQ(stall.Read().status, 408);
  EXPECT_TRUE(Healthy(s.port()));
}

// A body that trickles in (each byte well within --timeout) is dropped
// once it falls below --min-rate, and a whole request has a deadline.
TEST(ServeHostileTest, TrickledBodiesAreDroppedByRateAndDeadline) {
  const std::string header =
      "POST /v1/identify HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100000\r\n\r\n";
  // Sends about five bytes a second, so in its 4 seconds it gets through some 20 of the 100000 and
  // the body can never complete. Returns the answer and the time taken; the braces fix the order,
  // so the clock is read after the answer is in.
  const auto trickle = [&](uint16_t port) {
    Connection c(port, std::chrono::seconds(10));
    c.Send(header);
    const auto t0 = Clock::now();
    // Looking for an answer before each byte stops the sending as soon as the server has replied;
    // writing on to a closed connection could bring a reset and lose the reply.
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
  // The status is 408 for either limit, so the option named in the text is what shows which one
  // struck.
  EXPECT_NE(slow.body.find("--min-rate"), std::string::npos) << slow.body;
  EXPECT_LT(took, std::chrono::seconds(4));

  // With the rate rule off and a byte every 200 ms, inside the 1 second timeout, only the 2 second
  // deadline is left to end the request.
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
  // Long enough that the ordinary timeout closes none of the connections held below; a close
  // during this test comes from the cap.
  o.timeout_seconds = 10;
  Running s(o);
  ASSERT_TRUE(s.ok()) << s.error();
  {
    // The connections are held by pointer since Connection cannot be copied, and each stays open,
    // filling its slot, until the vector goes.
    std::vector<std::unique_ptr<Connection>> idle;
    for (int i = 0; i < 8; ++i) {
      idle.push_back(std::make_unique<Connection>(s.port()));
      idle.back()->Send(RequestText("GET", "/v1/health"));
      EXPECT_EQ(idle.back()->Read().status, 200);
    }
    // Fresh: not closed for a newcomer, which is refused.
    EXPECT_EQ(Fetch(s.port(), "GET", "/v1/health").status, 503);
    // After this wait the eight have been idle for over a second and no longer count as fresh.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    std::vector<std::unique_ptr<Connection>> newcomers;
    for (int i = 0; i < 3; ++i) {
      // Each newcomer is kept open, so the cap stays full and the next one needs an eviction of
      // its own: three newcomers, three idle connections closed.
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
    // Two of 1000 bytes, so each connection stays in the middle of its body. The short pause after
    // each one gives them distinct ages, with bodies[0] the oldest.
    bodies.back()->Send(
        "POST /v1/identify HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1000\r\n\r\nab");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  // Bodies hold all 8 slots, more than the 7 that are all but an eighth, so one may be closed for
  // this request.
  EXPECT_EQ(Fetch(s.port(), "GET", "/v1/health").status, 200);
  EXPECT_EQ(bodies[0]->Read().status, 503);  // the body received longest
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Seven bodies are left and a slot is free, so this fetch evicts nothing itself and the slow
  // count stays at 1. The idle count of 3 comes from the newcomers in the first half.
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
  // These send nothing; an open connection takes up a slot even without a request.
  for (int i = 0; i < 3; ++i) held.push_back(std::make_unique<Connection>(s.port()));
  Connection over(s.port());
  over.Send(RequestText("GET", "/v1/health"));
  const Answer a = over.Read();
  EXPECT_EQ(a.status, 503);
  EXPECT_TRUE(json::parse(a.body).contains("error"));
  // Destroying the last one closes its socket, but the slot is free only once the server has
  // noticed, hence the retries for up to about 2 seconds.
  held.pop_back();
  bool served = false;  // once one closes, a new connection is served
  for (int i = 0; i < 100 && !served; ++i) {
    served = Healthy(s.port());
    if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(served);
}

}  // namespace
}  // namespace sorn::serve
