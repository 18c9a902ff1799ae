// sorn serve over loopback: reloads under load, damaged packs, the graceful
// stop, and the built `sorn serve` started for its signals, its log and its
// start-up errors.
#include "serve_support.h"

namespace sorn::serve {
namespace {

// Prepares two packs that recognise the same PDF bytes under different type names, so the type in
// an answer tells which pack produced it. Tests write one or the other, or damaged bytes, to the
// served file, ask for a reload by request or by signal, and then look at the answers, the metrics
// and the log. Some run the server inside the test, others start the built program as a child and
// follow it through its standard error. A failed reload must leave the earlier pack in use, so the
// old type name is checked after it.
class ServeReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    alpha_ = sorn::testing::Pack({sorn::testing::Def("Alpha type", "PDF").Pattern(0, "%PDF")});
    beta_ = sorn::testing::Pack({sorn::testing::Def("Beta type", "PDF").Pattern(0, "%PDF")});
    std::shared_ptr<const Pack> p;
    // The packs are loaded here to learn their hashes, which the server reports in its answers.
    ASSERT_TRUE(Pack::FromBytes(alpha_, &p).ok());
    alpha_sha_ = p->sha256();
    ASSERT_TRUE(Pack::FromBytes(beta_, &p).ok());
    beta_sha_ = p->sha256();
    pack_ = dir_.Write("serving.SRN", alpha_);
    pdf_ = ReadFile(kSamples + "/documents/sample.pdf");
  }
  // Uploads the PDF without a name and returns the type of the first candidate, which shows the
  // pack now serving.
  std::string TypeNow(uint16_t port) {
    return json::parse(PostRaw(port, "", pdf_).body)["candidates"][0]["type"];
  }
  sorn::testing::TempDir dir_;
  std::string alpha_, beta_, alpha_sha_, beta_sha_, pack_, pdf_;
};

TEST_F(ServeReloadTest, ReloadsUnderLoadFailNoRequestAndSwitchThePack) {
  ServeOptions o = TestOptions();
  // Reloading needs a pack file; a server on the built-in pack answers 409.
  o.pack_file = pack_;
  Running s(o);
  ASSERT_TRUE(s.ok()) << s.error();
  ASSERT_EQ(TypeNow(s.port()), "Alpha type");

  std::atomic<bool> done{false};
  std::atomic<int> answered{0}, wrong{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < 8; ++c) {
    // The clients capture locals by reference, so they must be joined before this test returns.
    clients.emplace_back([&] {
      Connection conn(s.port());
      const auto end = Clock::now() + std::chrono::seconds(20);
      // Stops on the flag, after 2000 requests or after 20 seconds, so a stuck reload cannot keep
      // the clients going for ever.
      for (int i = 0; i < 2000 && !done && Clock::now() < end; ++i) {
        conn.Send(RequestText("POST", "/v1/identify", pdf_));
        const Answer a = conn.Read();
        // The header names the pack by hash and the body shows its type. Both must agree, which
        // catches an answer begun with one pack and finished with the other.
        const bool alpha = a.header("sorn-pack") == alpha_sha_;
        const bool ok =
            a.status == 200 && (alpha || a.header("sorn-pack") == beta_sha_) &&
            json::parse(a.body)["candidates"][0]["type"] == (alpha ? "Alpha type" : "Beta type");
        (ok ? answered : wrong).fetch_add(1);
        // After a wrong answer the connection may be unusable, so the client gives up and counts
        // one failure.
        if (!ok) return;
      }
    });
  }
  for (int i = 0; i < 10; ++i) {
    // Even rounds install beta and odd rounds alpha, so the tenth, with i at 9, leaves alpha
    // serving.
    WriteFileAtomically(pack_, i % 2 == 0 ? beta_ : alpha_);
    const Answer r = Fetch(s.port(), "POST", "/v1/reload");
    EXPECT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(json::parse(r.body)["pack"]["sha256"], i % 2 == 0 ? beta_sha_ : alpha_sha_);
    // Gives the clients time to get answers from this pack before the next switch.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  done = true;
  for (std::thread& t : clients) t.join();
  EXPECT_EQ(wrong, 0);
  // More than 8 answers from 8 clients means that at least one got past its first request.
  EXPECT_GT(answered, 8);
  EXPECT_EQ(TypeNow(s.port()), "Alpha type");  // the last reload's

  // A pack that does not load leaves the old one serving, and says why.
  WriteFileAtomically(pack_, "not a pack at all");
  const Answer bad = Fetch(s.port(), "POST", "/v1/reload");
  EXPECT_EQ(bad.status, 422);
  EXPECT_NE(json::parse(bad.body)["error"].get<std::string>().find(pack_), std::string::npos);
  EXPECT_EQ(TypeNow(s.port()), "Alpha type");
  const std::string metrics = Fetch(s.port(), "GET", "/metrics").body;
  // Ten reloads succeeded in the loop, and the one with junk failed.
  EXPECT_NE(metrics.find("sorn_pack_reloads_total{result=\"ok\"} 10"), std::string::npos);
  EXPECT_NE(metrics.find("sorn_pack_reloads_total{result=\"failed\"} 1"), std::string::npos);
}

// Damaged packs: refused at the start, and by a reload, which keeps the old
// pack serving, says why and is counted.
TEST_F(ServeReloadTest, ADamagedPackIsRefusedAndTheOldOneServes) {
  std::vector<DefinitionSource> defs;
  // The 300 extra definitions make the pack long enough for the cuts and flips below to land in
  // many places.
  for (int i = 0; i < 300; ++i) {
    defs.push_back(
        sorn::testing::Def("Type " + std::to_string(i), "T").Pattern(0, "Q" + std::to_string(i)));
  }
  defs.push_back(sorn::testing::Def("Gamma type", "PDF").Pattern(0, "%PDF"));
  const std::string big = sorn::testing::Pack(defs);
  std::string flipped = big;
  // Inverts all eight bits of one byte in 97, starting at offset 96. The first 96 bytes stay as
  // they were, so the file still passes for a pack and is reported as damaged, not as something
  // else.
  for (size_t i = 96; i < flipped.size(); i += 97) flipped[i] = static_cast<char>(~flipped[i]);
  std::string huge_header = big.substr(0, 32);
  // Raises the last of the 32 header bytes, which inflates the size the header declares, and
  // leaves the rest as in a real pack.
  huge_header[31] = '\x7f';
  struct Damage {
    const char* name;
    // The phrase the error must contain, both in the reply to a reload and at a start.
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
    // The refusal also carries the hash of the pack still in use, here alpha's.
    EXPECT_EQ(json::parse(a.body)["pack"]["sha256"], alpha_sha_);
    EXPECT_EQ(TypeNow(s.port()), "Alpha type");
    // A second server with the same options, while the first goes on serving.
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
  // 268435456 bytes are 256 MiB, far less than the header declares.
  EXPECT_NE(a.body.find("more than the 268435456 taken"), std::string::npos) << a.body;
  const std::string metrics = Fetch(s.port(), "GET", "/metrics").body;
  // Five damaged files and the sparse one make six refusals.
  EXPECT_NE(metrics.find("sorn_pack_reloads_total{result=\"failed\"} " + std::to_string(refused)),
            std::string::npos)
      << metrics;
  // Loading the pack at the start does not count as a reload.
  EXPECT_NE(metrics.find("sorn_pack_reloads_total{result=\"ok\"} 0"), std::string::npos);
}

TEST(ServeStopTest, ARequestInFlightFinishesAfterStop) {
  Running s(TestOptions());
  ASSERT_TRUE(s.ok()) << s.error();
  const std::string pdf = ReadFile(kSamples + "/documents/sample.pdf");
  // Connects but sends nothing, so a stop has no request to wait for on it.
  Connection idle(s.port());
  Connection busy(s.port());
  const std::string request = RequestText("POST", "/v1/identify", pdf);
  // Half of the request is held back, so that the stop arrives while the server is still reading
  // it.
  ASSERT_TRUE(busy.Send(request.substr(0, request.size() / 2)));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the header is in
  s.server().Stop();
  EXPECT_TRUE(idle.ClosesWithin(std::chrono::seconds(5)));
  ASSERT_TRUE(busy.Send(request.substr(request.size() / 2)));
  const Answer a = busy.Read();
  EXPECT_EQ(a.status, 200);
  // The request did not ask for this; the server closes because it is stopping.
  EXPECT_EQ(a.header("connection"), "close");
  const auto t0 = Clock::now();
  s.Stop();  // Run has returned
  EXPECT_LT(Clock::now() - t0, std::chrono::seconds(5));
  // Once stopped, the port must no longer accept connections.
  EXPECT_FALSE(Connection(s.port()).connected());
}

// `sorn serve` as a process: the port it says it listens on, SIGHUP,
// SIGTERM with a request in flight.
class ServeProcess {
 public:
  explicit ServeProcess(const std::vector<std::string>& args) {
    int err[2];
    // Leaves the port at 0, which the tests take as a failed start.
    if (::pipe(err) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(err[1], 2);
      ::close(err[0]);
      std::vector<char*> argv;
      std::vector<std::string> all = {kSorn, "serve"};
      all.insert(all.end(), args.begin(), args.end());
      // The pointers lead into the strings of the vector above, which must stay unchanged until
      // execv; the null added after them ends the list.
      for (std::string& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(kSorn.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(err[1]);
    err_ = err[0];
    // Waits for the start-up line, whose address ends with a slash and a line end.
    const std::string said = ReadUntil("/\n", std::chrono::seconds(20));
    const size_t at = said.find("127.0.0.1:");
    if (at != std::string::npos) port_ = static_cast<uint16_t>(std::stoi(said.substr(at + 10)));
  }
  ~ServeProcess() {
    // Kills the child just when Wait has not collected it. After that its process id may belong to
    // another process.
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
    // The text gathered by earlier calls is searched too, so a mark already seen returns at once.
    while (said_.find(mark) == std::string::npos && Clock::now() < end) {
      pollfd p{err_, POLLIN, 0};
      // Polls for at most 100 ms at a time, so the deadline is checked even when the child writes
      // nothing.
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
      // WNOHANG returns at once while the child still runs, which lets the loop keep to its limit.
      if (::waitpid(pid_, &st, WNOHANG) == pid_) {
        // Death by a signal is given as 128 plus its number, as shells do: SIGKILL, 9, becomes
        // 137.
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
  // The log line is the sign that the reload is done; asking for the type before it could still
  // find alpha.
  EXPECT_NE(p.ReadUntil("reloaded", std::chrono::seconds(10)).find(beta_sha_), std::string::npos);
  EXPECT_EQ(TypeNow(p.port()), "Beta type");

  Connection busy(p.port());
  const std::string request = RequestText("POST", "/v1/identify", pdf_);
  // All but the last 10 bytes go out, so SIGTERM finds a request that has begun and cannot be
  // answered yet.
  ASSERT_TRUE(busy.Send(request.substr(0, request.size() - 10)));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  p.Signal(SIGTERM);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(busy.Send(request.substr(request.size() - 10)));
  EXPECT_EQ(busy.Read().status, 200);
  // A stop by SIGTERM that let its request finish counts as a normal exit, not as death by a
  // signal.
  EXPECT_EQ(p.Wait(std::chrono::seconds(10)), 0);
}

// With standard error a pipe that nobody reads, SIGHUPs (each logged) do
// not hold up the server; a refused reload is logged too.
TEST_F(ServeReloadTest, LoggingNeverHoldsUpServing) {
  // A long name makes long lines: the pipe fills after a hundred or so.
  const std::string pack = dir_.Write(std::string(200, 'p') + ".SRN", alpha_);
  ServeProcess p({"--listen", "127.0.0.1:0", "--pack", pack, "--threads", "2"});
  ASSERT_NE(p.port(), 0);
  // Three bytes short is enough for the pack to be refused.
  WriteFileAtomically(pack, alpha_.substr(0, alpha_.size() - 3));
  p.Signal(SIGHUP);
  EXPECT_NE(p.ReadUntil("reload refused", std::chrono::seconds(10)).find("damaged pack"),
            std::string::npos);
  WriteFileAtomically(pack, alpha_);
  // From here on nobody reads standard error.
  for (int i = 0; i < 3000; ++i) {
    // Signals of one kind do not queue, so some of the 3000 may merge. The short pause lets many
    // arrive singly.
    p.Signal(SIGHUP);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  // Spread over about half a second, so a server that blocks on its log a little later is noticed
  // too.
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
  // A command line that cannot be used ends with 2, while a pack, root or address that fails when
  // tried ends with 1.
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
    // The program is run to its end, so a case that wrongly started serving would hold up the test
    // here.
    const auto o = sorn::testing::RunProgram(kSorn, args);
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    const auto lines = std::count(o.err.begin(), o.err.end(), '\n');
    // The error takes one line; a misused command line may add a second.
    EXPECT_TRUE(lines == 1 || (c.status == 2 && lines == 2)) << o.err;
  }
}

}  // namespace
}  // namespace sorn::serve
