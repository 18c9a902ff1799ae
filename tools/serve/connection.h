// The connections of sorn serve and what they share (the server's core):
// included by server.cc alone, which defines the core's methods and the
// Server around them. A connection reads a request, checks it, answers it
// (an upload, a path, a walk, the page, the metrics, a reload) and waits
// for the next one, within the core's deadlines and its cap.
#ifndef SORN_TOOLS_SERVE_CONNECTION_H_
#define SORN_TOOLS_SERVE_CONNECTION_H_

#include <sched.h>

// Asio of Boost 1.74 uses std::exchange without including <utility>.
// clang-format off
#include <utility>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
// clang-format on

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "answers.h"
#include "beneath.h"
#include "log.h"
#include "metrics.h"
#include "pack_slot.h"
#include "page.h"
#include "path_answers.h"
#include "query.h"
#include "request_rules.h"
#include "upload.h"

namespace sorn::serve::internal {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr size_t kBodyChunkBytes = 65536;  // one read of a body
constexpr size_t kWalkBatchBytes = 65536;  // one chunk of a walk's answer
constexpr size_t kWalkBatchEntries = 256;
// After an answer that leaves a body unread, what is still sent is read
// and dropped for a little while before the connection closes, so that the
// client sees the answer instead of a reset.
constexpr auto kLingerTime = std::chrono::seconds(2);
constexpr size_t kLingerBytes = size_t{8} << 20;

// The page runs its own inline script and the package's /sornlib.js, which
// compiles the WebAssembly module it holds ('wasm-unsafe-eval' allows that
// compiling, not JavaScript's eval).
constexpr char kPageSecurityPolicy[] =
    "default-src 'none'; script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'; "
    "style-src 'unsafe-inline'; "
    "connect-src 'self'; img-src data:; base-uri 'none'; form-action 'none'; "
    "frame-ancestors 'none'";

class Connection;

// Where a connection stands, for the choice of one to close when the cap
// is reached.
enum class Phase : int {
  kWaiting,    // for a request's header (between requests, or trickled)
  kReceiving,  // a request's body
  kWorking,    // identifying, answering, walking, lingering
};

// What every connection shares: the options, the pack, the root, the
// metrics and the register of open connections.
class Core {
 public:
  explicit Core(ServeOptions o) : options(std::move(o)) {}

  // Declared before the event loop: a connection that the loop's end
  // destroys still reaches them.
  ServeOptions options;
  Metrics metrics;
  std::unique_ptr<PackSlot> slot;
  std::unique_ptr<Root> root;
  std::unique_ptr<BodySpaces> spaces;  // one kept for each thread

 private:
  struct Registry {
    std::mutex mu;
    std::map<uint64_t, std::weak_ptr<Connection>> open;
    uint64_t last_id = 0;
  };
  Registry registry_;

 public:
  asio::io_context io;
  // The listening socket, the signals and the timers of a stop share one
  // strand: Stop and a signal may come from any thread.
  asio::strand<asio::io_context::executor_type> control = asio::make_strand(io);
  tcp::acceptor acceptor{control};
  asio::signal_set signals{control};
  asio::steady_timer retry_timer{control};
  asio::steady_timer stop_timer{control};

  Clock::time_point started = Clock::now();
  Clock::time_point stop_deadline;
  bool loopback_listen = true;  // requests must name a loopback host
  std::atomic<bool> stopping{false};
  std::string reload_token;  // from --reload-token-file; empty: none asked

  // A connection that has been waiting or receiving for less than this is
  // never closed to make room: it may be a client's request on its way.
  static constexpr auto kEvictableAfter = std::chrono::seconds(1);

  // Registers a connection. At --max-connections open, room is made by
  // closing the connection that has waited longest for its next request;
  // failing that, while bodies being received hold more than all but the
  // share of slots kept for new connections (an eighth), the body received
  // longest. `*evicted` is the connection to close; false (nothing
  // registered) when no slot could be freed.
  bool Register(const std::shared_ptr<Connection>& c, uint64_t* id,
                std::shared_ptr<Connection>* evicted);
  void Forget(uint64_t id) {
    std::lock_guard lock(registry_.mu);
    registry_.open.erase(id);
  }
  std::vector<std::shared_ptr<Connection>> OpenConnections() {
    std::lock_guard lock(registry_.mu);
    std::vector<std::shared_ptr<Connection>> open;
    for (auto& [id, weak] : registry_.open) {
      if (auto c = weak.lock()) open.push_back(std::move(c));
    }
    return open;
  }
  bool NoneOpen() {
    std::lock_guard lock(registry_.mu);
    return registry_.open.empty();
  }

  std::chrono::seconds timeout() const { return std::chrono::seconds(options.timeout_seconds); }

  bool Reload(const char* by, std::string* message, int* status);
  void Accept();
  void BeginStop();
  void PollStop();
  void WaitForSignal();
};

// One client connection: requests read one after another (keep-alive),
// each answered before the next is read. Every handler runs on the
// connection's strand.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(Core& core, tcp::socket socket)
      : core_(core),
        socket_(std::move(socket)),
        timer_(socket_.get_executor()),
        chunk_(new char[kBodyChunkBytes]) {
    // Reads into the buffer are as large as its free room (512 bytes at
    // least): room for a whole chunk of body per read.
    buffer_.reserve(kBodyChunkBytes);
  }

  ~Connection() {
    if (id_ != 0) {
      core_.Forget(id_);
      core_.metrics.ConnectionClosed();
    }
  }

  void Start(uint64_t id) {
    id_ = id;
    core_.metrics.ConnectionOpened();
    asio::dispatch(socket_.get_executor(), [self = shared_from_this()] { self->ReadHeader(); });
  }

  // A connection over the cap: answered 503 at once and closed.
  void Refuse() {
    asio::dispatch(socket_.get_executor(), [self = shared_from_this()] {
      self->endpoint_ = Endpoint::kOther;
      Reply r = ErrorReply(503, "too many open connections (--max-connections " +
                                    std::to_string(self->core_.options.max_connections) +
                                    "); try again later");
      r.close = true;
      self->Respond(std::move(r));
    });
  }

  Phase phase() const { return phase_.load(std::memory_order_relaxed); }
  Clock::time_point phase_since() const {
    return Clock::time_point(Clock::duration(phase_since_.load(std::memory_order_relaxed)));
  }

  // Closes the connection to make room for a new one: at once when it waits
  // for a request (one half-sent is answered 503), and a body being
  // received is answered 503; one that got going meanwhile finishes its
  // request and closes after the answer.
  void Evict() {
    asio::dispatch(socket_.get_executor(), [self = shared_from_this()] {
      self->evicted_ = true;
      if (self->phase() == Phase::kWorking) return;
      beast::error_code ignored;
      self->socket_.cancel(ignored);
    });
  }

  // On stopping: a connection waiting for a request is closed now; one with
  // a request in hand finishes it and closes after its answer.
  void CloseIfIdle() {
    asio::dispatch(socket_.get_executor(), [self = shared_from_this()] {
      if (self->idle_) {
        beast::error_code ec;
        self->socket_.cancel(ec);
      }
    });
  }

 private:
  // The timer of the operation in progress: on expiry the socket's
  // operations are cancelled and timed_out_ tells their handlers why.
  void Arm(Clock::duration after) {
    timed_out_ = false;
    const uint64_t armed = ++timer_generation_;
    timer_.expires_after(after);
    timer_.async_wait([self = shared_from_this(), armed](beast::error_code ec) {
      // An expiry that raced with the end of its operation is not this one's.
      if (ec || armed != self->timer_generation_) return;
      self->timed_out_ = true;
      beast::error_code ignored;
      self->socket_.cancel(ignored);
    });
  }
  void Disarm() {
    ++timer_generation_;
    timer_.cancel();
  }

  void SetPhase(Phase p) {
    phase_since_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    phase_.store(p, std::memory_order_relaxed);
  }

  std::string Full() const {
    return "the server is at --max-connections (" + std::to_string(core_.options.max_connections) +
           ") and this connection was the slowest: try again later";
  }

  void ReadHeader() {
    if (core_.stopping || evicted_) return Close();
    idle_ = true;
    SetPhase(Phase::kWaiting);
    request_start_ = Clock::now();
    parser_.emplace();
    parser_->header_limit(kMaxHeaderBytes);
    parser_->body_limit(core_.options.max_body);
    upload_.reset();
    walk_.reset();
    pack_.reset();
    raw_done_ = false;
    Arm(core_.timeout());  // for the whole header: a slow sender is dropped
    http::async_read_header(socket_, buffer_, *parser_,
                            beast::bind_front_handler(&Connection::OnHeader, shared_from_this()));
  }

  void OnHeader(beast::error_code ec, size_t /*bytes*/) {
    Disarm();
    idle_ = false;
    endpoint_ = Endpoint::kOther;
    if (ec) {
      const bool started = buffer_.size() > 0 || parser_->got_some();
      if (evicted_) return started ? Respond(Closing(503, Full())) : Close();
      if (timed_out_) {
        if (!started) return Close();  // an idle connection's time is up
        return Respond(Closing(408, "the request's header did not arrive within " +
                                        std::to_string(core_.options.timeout_seconds) +
                                        " seconds"));
      }
      if (ec == http::error::header_limit) {
        return Respond(Closing(431, "the request's header is larger than " +
                                        std::to_string(kMaxHeaderBytes) + " bytes"));
      }
      if (ec == http::error::body_limit) return Respond(TooLarge());
      if (!started || ec == asio::error::operation_aborted || ec == http::error::end_of_stream ||
          ec == http::error::partial_message || ec == asio::error::connection_reset ||
          ec == asio::error::eof) {
        return Close();
      }
      return Respond(Closing(400, "malformed request: " + ec.message()));
    }
    SetPhase(Phase::kWorking);
    int status = 400;
    if (const std::string why = FramingProblem(parser_->get(), &status); !why.empty()) {
      return Respond(Closing(status, why));
    }
    keep_alive_ = parser_->get().keep_alive();
    pack_ = core_.slot->Current();
    Route();
  }

  static Reply Closing(int status, const std::string& message) {
    Reply r = ErrorReply(status, message);
    r.close = true;
    return r;
  }

  Reply TooLarge() const {
    return Closing(413, "the body is larger than --max-body (" +
                            std::to_string(core_.options.max_body) + " bytes)");
  }

  void Route() {
    const auto& req = parser_->get();
    const std::string_view whole = View(req.target());
    const std::string path(whole.substr(0, whole.find('?')));
    const http::verb method = req.method();
    const bool script = path == "/sornlib.js" && !PageScript().empty();
    if (path == "/" || script) {
      endpoint_ = Endpoint::kPage;
    } else if (path == "/v1/identify") {
      endpoint_ = Endpoint::kIdentify;
    } else if (path == "/v1/formats") {
      endpoint_ = Endpoint::kFormats;
    } else if (path == "/v1/health") {
      endpoint_ = Endpoint::kHealth;
    } else if (path == "/metrics") {
      endpoint_ = Endpoint::kMetrics;
    } else if (path == "/v1/reload") {
      endpoint_ = Endpoint::kReload;
    } else {
      return Respond(ErrorReply(404, "no such endpoint: " + path));
    }
    Target target;
    std::string error;
    if (!ParseTarget(whole, &target, &error)) return Respond(ErrorReply(400, error));
    if (core_.loopback_listen && req.count(http::field::host) != 0 &&
        !IsLoopbackHost(View(req[http::field::host]))) {
      // A page elsewhere must not reach a loopback server through a name of
      // its own that it points here (DNS rebinding).
      return Respond(ErrorReply(403, "this server answers requests for localhost only, not for " +
                                         std::string(View(req[http::field::host]))));
    }

    const bool post = endpoint_ == Endpoint::kReload ||
                      (endpoint_ == Endpoint::kIdentify && method == http::verb::post);
    const http::verb wanted = post ? http::verb::post : http::verb::get;
    if (method != wanted) {
      Reply r =
          ErrorReply(405, std::string(View(req.method_string())) + " is not allowed on " + path);
      r.headers.emplace_back("Allow", endpoint_ == Endpoint::kIdentify
                                          ? "GET, POST"
                                          : std::string(View(http::to_string(wanted))));
      return Respond(std::move(r));
    }

    switch (endpoint_) {
      case Endpoint::kPage: {
        Reply r;
        if (script) {
          r.content_type = "text/javascript; charset=utf-8";
          r.body = std::string(PageScript());
          return Respond(std::move(r));
        }
        r.content_type = "text/html; charset=utf-8";
        r.body = std::string(PageHtml());
        r.headers.emplace_back("Content-Security-Policy", kPageSecurityPolicy);
        return Respond(std::move(r));
      }
      case Endpoint::kFormats:
        return Respond(FormatsReply(*pack_));
      case Endpoint::kHealth: {
        HealthFacts facts;
        facts.max_body = core_.options.max_body;
        facts.root = core_.root != nullptr;
        facts.uptime_seconds = std::chrono::duration<double>(Clock::now() - core_.started).count();
        return Respond(HealthReply(*pack_, facts));
      }
      case Endpoint::kMetrics: {
        Reply r;
        r.content_type = "text/plain; version=0.0.4; charset=utf-8";
        r.body = core_.metrics.Text(*pack_);
        return Respond(std::move(r));
      }
      case Endpoint::kReload:
        return Reload();
      case Endpoint::kIdentify:
        return method == http::verb::post ? StartUpload(target) : Lookup(target);
      case Endpoint::kOther:
        break;
    }
    Respond(ErrorReply(404, "no such endpoint: " + path));
  }

  void Reload() {
    beast::error_code ec;
    const tcp::endpoint remote = socket_.remote_endpoint(ec);
    if (!core_.options.allow_remote_reload && (ec || !IsLoopback(remote.address()))) {
      return Respond(
          ErrorReply(403, "reloads are taken from this machine only (see --allow-remote-reload)"));
    }
    // A browser names the page that sent a request in Origin: a page of any
    // other origin (another port or name of this machine too) must not
    // change what the server serves.
    const auto& req = parser_->get();
    if (req.count(http::field::origin) != 0) {
      const std::string origin(View(req[http::field::origin]));
      const std::string own = "http://" + std::string(View(req[http::field::host]));
      if (!SameLetters(origin, own)) {
        return Respond(ErrorReply(
            403, "a reload is taken from this server's own page only, not from " + origin));
      }
    }
    if (!core_.reload_token.empty()) {
      const std::string_view given = View(req[http::field::authorization]);
      constexpr std::string_view kBearer = "Bearer ";
      if (given.size() <= kBearer.size() ||
          !SameLetters(given.substr(0, kBearer.size()), kBearer) ||
          !SameSecret(given.substr(kBearer.size()), core_.reload_token)) {
        Reply r = ErrorReply(401,
                             "a reload needs \"Authorization: Bearer TOKEN\" with the token of "
                             "--reload-token-file");
        r.headers.emplace_back("WWW-Authenticate", "Bearer realm=\"sorn serve\"");
        return Respond(std::move(r));
      }
    }
    std::string message;
    int status = 200;
    core_.Reload("POST /v1/reload", &message, &status);
    Reply r;
    r.status = status;
    const auto now = core_.slot->Current();
    cli::JsonWriter out(&r.body);
    out.BeginObject();
    out.Key(status == 200 ? "status" : "error");
    out.String(status == 200 ? std::string("reloaded") : message);
    out.Key("pack");
    WritePack(*now, &out);
    out.EndObject();
    r.body += '\n';
    r.pack_sha256 = now->sha256;
    Respond(std::move(r));
  }

  void Lookup(const Target& target) {
    IdentifyParams params;
    std::string error;
    if (!ParseIdentifyParams(target, Method::kGet, &params, &error)) {
      return Respond(ErrorReply(400, error));
    }
    if (!params.has_path) {
      return Respond(ErrorReply(400, "GET /v1/identify needs ?path=REL (or POST a body)"));
    }
    if (!core_.root) {
      return Respond(
          ErrorReply(403, "path lookups are off: the server was started without --root"));
    }
    if (params.path.empty()) return Respond(ErrorReply(400, "path= is empty"));
    if (!params.recursive) return Respond(PathReply(*core_.root, params, pack_, &core_.metrics));
    Reply refusal;
    walk_ = PathWalk::Start(*core_.root, params, pack_, &core_.metrics, &refusal);
    if (!walk_) return Respond(std::move(refusal));
    StartWalk();
  }

  void StartUpload(const Target& target) {
    IdentifyParams params;
    std::string error;
    if (!ParseIdentifyParams(target, Method::kPost, &params, &error)) {
      return Respond(ErrorReply(400, error));
    }
    auto& req = parser_->get();
    Reply refusal;
    // A raw body of a declared length is read straight from the socket
    // into the upload's room (below); any other through the parser.
    const std::optional<uint64_t> length = DeclaredLength();
    upload_ = Upload::Begin(View(req[http::field::content_type]), params, pack_, &core_.metrics,
                            core_.spaces.get(), length, &refusal);
    if (!upload_) return Respond(std::move(refusal));
    body_start_ = Clock::now();
    body_bytes_ = 0;
    SetPhase(Phase::kReceiving);
    if (!parser_->is_done() && SameLetters(View(req[http::field::expect]), "100-continue")) {
      auto go_on = std::make_shared<http::response<http::empty_body>>(http::status::continue_,
                                                                      req.version());
      Arm(core_.timeout());
      return http::async_write(socket_, *go_on,
                               [self = shared_from_this(), go_on](beast::error_code ec, size_t) {
                                 self->Disarm();
                                 if (ec) return self->Close();
                                 self->StartBody();
                               });
    }
    StartBody();
  }

  // The body's length by its Content-Length; none for a chunked body.
  std::optional<uint64_t> DeclaredLength() const {
    const auto length = parser_->content_length();
    if (parser_->get().chunked() || !length) return std::nullopt;
    return *length;
  }

  void StartBody() {
    const std::optional<uint64_t> length = DeclaredLength();
    if (!upload_->raw() || !length || parser_->is_done()) return ReadBody();
    // What came in with the header, then the rest straight into the room.
    raw_left_ = *length;
    const size_t early = static_cast<size_t>(std::min<uint64_t>(buffer_.size(), raw_left_));
    if (early > 0) {
      upload_->Feed(std::string_view(static_cast<const char*>(buffer_.data().data()), early));
      buffer_.consume(early);
      raw_left_ -= early;
      body_bytes_ += early;
      core_.metrics.AddReceived(early);
    }
    ReadRaw();
  }

  // A raw body is read in as large pieces as the socket has, each read
  // following the last on the same thread (asio::async_read's reads are
  // continuations: no other thread is woken for them), under one timer
  // that looks, when it expires, at when the last piece came.
  void ReadRaw() {
    if (evicted_) return Respond(Closing(503, Full()));
    if (raw_left_ == 0) {
      raw_done_ = true;
      SetPhase(Phase::kWorking);
      return Respond(upload_->Finish());
    }
    if (deadline() <= Clock::now()) return Respond(Closing(408, Late()));
    size_t room = 0;
    char* at = upload_->Room(&room);
    const size_t want = static_cast<size_t>(std::min<uint64_t>(room, raw_left_));
    piece_at_ = Clock::now();
    piece_counted_ = 0;
    too_slow_ = false;
    timed_out_ = false;
    const uint64_t armed = ++timer_generation_;
    timer_.expires_at(std::min(piece_at_ + core_.timeout(), deadline()));
    timer_.async_wait(
        beast::bind_front_handler(&Connection::OnRawTimer, shared_from_this(), armed));
    asio::async_read(
        socket_, asio::buffer(at, want),
        [self = shared_from_this(), want](const beast::error_code& ec, size_t total) -> size_t {
          return self->RawProgress(ec, total, want);
        },
        beast::bind_front_handler(&Connection::OnRaw, shared_from_this()));
  }

  // After each piece (and before the first, with `total` 0): what may be
  // read next, 0 to end the read.
  size_t RawProgress(const beast::error_code& ec, size_t total, size_t want) {
    if (ec) return 0;
    if (total > piece_counted_) {
      const size_t got = total - piece_counted_;
      piece_counted_ = total;
      piece_at_ = Clock::now();
      core_.metrics.AddReceived(got);
      body_bytes_ += got;
      if (TooSlow()) {
        too_slow_ = true;
        return 0;
      }
    }
    return want - total;
  }

  void OnRawTimer(uint64_t armed, beast::error_code ec) {
    if (ec || armed != timer_generation_) return;
    const Clock::time_point due = std::min(piece_at_ + core_.timeout(), deadline());
    if (Clock::now() < due) {
      timer_.expires_at(due);
      return timer_.async_wait(
          beast::bind_front_handler(&Connection::OnRawTimer, shared_from_this(), armed));
    }
    timed_out_ = true;
    beast::error_code ignored;
    socket_.cancel(ignored);
  }

  void OnRaw(beast::error_code ec, size_t total) {
    Disarm();
    if (evicted_) return Respond(Closing(503, Full()));
    if (too_slow_) return Respond(Closing(408, SlowBody()));
    if (ec) {
      if (timed_out_ && Clock::now() >= deadline()) return Respond(Closing(408, Late()));
      if (timed_out_) return Respond(Closing(408, Stalled()));
      if (ec == asio::error::eof) {
        return Respond(Closing(400, "the body ended before its declared length"));
      }
      if (ec == asio::error::operation_aborted || ec == asio::error::connection_reset ||
          ec == asio::error::broken_pipe) {
        return Close();  // the client went away
      }
      return Respond(Closing(400, "malformed body: " + ec.message()));
    }
    upload_->Received(total);
    raw_left_ -= total;
    ReadRaw();
  }

  std::string Stalled() const {
    return "the body stopped arriving for " + std::to_string(core_.options.timeout_seconds) +
           " seconds";
  }

  // Past its first --timeout seconds a body must keep up --min-rate: a
  // trickle of a byte now and then holds a slot for nothing.
  bool TooSlow() const {
    const double seconds = std::chrono::duration<double>(Clock::now() - body_start_).count();
    return core_.options.min_rate > 0 && seconds > core_.options.timeout_seconds &&
           static_cast<double>(body_bytes_) < static_cast<double>(core_.options.min_rate) * seconds;
  }
  std::string SlowBody() const {
    const double seconds = std::chrono::duration<double>(Clock::now() - body_start_).count();
    return "the body arrives at " + std::to_string(static_cast<uint64_t>(body_bytes_ / seconds)) +
           " bytes a second, slower than --min-rate (" + std::to_string(core_.options.min_rate) +
           ")";
  }

  std::string Late() const {
    return "the request did not arrive within --request-timeout (" +
           std::to_string(core_.options.request_timeout_seconds) + " seconds)";
  }
  Clock::time_point deadline() const {
    return request_start_ + std::chrono::seconds(core_.options.request_timeout_seconds);
  }

  void ReadBody() {
    if (evicted_) return Respond(Closing(503, Full()));
    if (parser_->is_done()) {
      SetPhase(Phase::kWorking);
      return Respond(upload_->Finish());
    }
    const Clock::duration left = deadline() - Clock::now();
    if (left <= Clock::duration::zero()) return Respond(Closing(408, Late()));
    auto& body = parser_->get().body();
    body.data = chunk_.get();
    body.size = kBodyChunkBytes;
    // Each read must bring something in time, and the whole request too.
    Arm(std::min<Clock::duration>(core_.timeout(), left));
    http::async_read_some(socket_, buffer_, *parser_,
                          beast::bind_front_handler(&Connection::OnBody, shared_from_this()));
  }

  void OnBody(beast::error_code ec, size_t /*bytes*/) {
    Disarm();
    if (ec == http::error::need_buffer) ec = {};
    const size_t got = kBodyChunkBytes - parser_->get().body().size;
    if (evicted_) return Respond(Closing(503, Full()));
    if (ec) {
      if (timed_out_ && Clock::now() >= deadline()) return Respond(Closing(408, Late()));
      if (timed_out_) return Respond(Closing(408, Stalled()));
      if (ec == http::error::body_limit) return Respond(TooLarge());
      if (ec == http::error::partial_message || ec == http::error::end_of_stream) {
        return Respond(Closing(400, "the body ended before its declared length"));
      }
      if (ec == asio::error::operation_aborted || ec == asio::error::connection_reset ||
          ec == asio::error::eof || ec == asio::error::broken_pipe) {
        return Close();  // the client went away
      }
      return Respond(Closing(400, "malformed body: " + ec.message()));
    }
    core_.metrics.AddReceived(got);
    body_bytes_ += got;
    if (!parser_->is_done() && TooSlow()) return Respond(Closing(408, SlowBody()));
    if (got > 0 && !upload_->Feed(std::string_view(chunk_.get(), got))) {
      Reply r = upload_->refusal();
      r.close = !parser_->is_done();
      return Respond(std::move(r));
    }
    ReadBody();
  }

  void StartWalk() {
    const auto& req = parser_->get();
    auto head = std::make_shared<http::response<http::empty_body>>(http::status::ok, req.version());
    head->set(http::field::content_type, kJsonLinesType);
    head->set(http::field::cache_control, "no-store");
    head->set("Sorn-Pack", walk_->pack_sha256());
    keep_alive_ = keep_alive_ && parser_->is_done() && !core_.stopping;
    head->keep_alive(keep_alive_);
    head->chunked(true);
    auto serializer = std::make_shared<http::response_serializer<http::empty_body>>(*head);
    Arm(core_.timeout());
    http::async_write_header(
        socket_, *serializer,
        [self = shared_from_this(), head, serializer](beast::error_code ec, size_t) {
          self->Disarm();
          if (ec) return self->Close();
          self->WalkOn();
        });
  }

  void WalkOn() {
    batch_.clear();
    const bool stop = core_.stopping || evicted_;
    if (stop || !walk_->Next(&batch_, kWalkBatchBytes, kWalkBatchEntries)) {
      // The last line says whether the walk is whole: a reader that never
      // gets it knows the stream was cut.
      batch_ += walk_->End(!stop, "the server is stopping");
      core_.metrics.CountRequest(endpoint_, 200);
      keep_alive_ = keep_alive_ && !stop;
      Arm(core_.timeout());
      return asio::async_write(socket_, http::make_chunk(asio::buffer(batch_)),
                               [self = shared_from_this()](beast::error_code ec, size_t) {
                                 self->Disarm();
                                 if (ec) return self->Close();
                                 asio::async_write(self->socket_, http::make_chunk_last(),
                                                   [self](beast::error_code ec2, size_t) {
                                                     if (ec2) return self->Close();
                                                     if (!self->keep_alive_) return self->Linger();
                                                     self->ReadHeader();
                                                   });
                               });
    }
    if (batch_.empty()) {
      // Only folders so far: let the other connections in before going on.
      return asio::post(socket_.get_executor(), [self = shared_from_this()] { self->WalkOn(); });
    }
    Arm(core_.timeout());
    asio::async_write(socket_, http::make_chunk(asio::buffer(batch_)),
                      [self = shared_from_this()](beast::error_code ec, size_t) {
                        self->Disarm();
                        if (ec) return self->Close();
                        self->WalkOn();
                      });
  }

  void Respond(Reply reply) {
    const unsigned version = parser_ ? parser_->get().version() : 11;
    auto res = std::make_shared<http::response<http::string_body>>(
        static_cast<http::status>(reply.status), version);
    res->set(http::field::content_type, reply.content_type);
    res->set(http::field::cache_control, "no-store");
    res->set("X-Content-Type-Options", "nosniff");
    if (!reply.pack_sha256.empty()) res->set("Sorn-Pack", reply.pack_sha256);
    for (const auto& [name, value] : reply.headers) res->set(name, value);
    res->body() = std::move(reply.body);
    // A body not read to its end leaves the connection out of step.
    const bool body_read = parser_ && (parser_->is_done() || raw_done_);
    const bool keep = keep_alive_ && body_read && !reply.close && !core_.stopping && !evicted_;
    res->keep_alive(keep);
    res->prepare_payload();
    core_.metrics.CountRequest(endpoint_, reply.status);
    upload_.reset();  // what the upload held is not needed for the write
    Arm(core_.timeout());
    http::async_write(socket_, *res,
                      [self = shared_from_this(), res, keep](beast::error_code ec, size_t) {
                        self->Disarm();
                        if (ec) return self->Close();
                        if (keep) return self->ReadHeader();
                        self->Linger();
                      });
  }

  // Stops sending, then reads and drops what the client still sends for a
  // little while (so that it sees the answer, not a reset), and closes.
  void Linger() {
    beast::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_send, ignored);
    Arm(kLingerTime);
    Drain();
  }

  void Drain() {
    socket_.async_read_some(asio::buffer(chunk_.get(), kBodyChunkBytes),
                            [self = shared_from_this()](beast::error_code ec, size_t n) {
                              self->drained_ += n;
                              if (ec || self->drained_ > kLingerBytes) return self->Close();
                              self->Drain();
                            });
  }

  void Close() {
    Disarm();
    beast::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
  }

  Core& core_;
  tcp::socket socket_;
  asio::steady_timer timer_;
  uint64_t timer_generation_ = 0;
  bool timed_out_ = false;
  beast::flat_buffer buffer_{kMaxHeaderBytes + kBodyChunkBytes};
  std::optional<http::request_parser<http::buffer_body>> parser_;
  std::unique_ptr<char[]> chunk_;
  uint64_t id_ = 0;
  std::atomic<Phase> phase_{Phase::kWaiting};
  std::atomic<Clock::rep> phase_since_{Clock::now().time_since_epoch().count()};
  bool evicted_ = false;
  Clock::time_point request_start_ = Clock::now();
  Clock::time_point body_start_ = request_start_;
  uint64_t body_bytes_ = 0;
  // A raw body read straight from the socket: what is still to come, when
  // its last piece came and what of the read in hand is counted.
  uint64_t raw_left_ = 0;
  bool raw_done_ = false;
  Clock::time_point piece_at_;
  size_t piece_counted_ = 0;
  bool too_slow_ = false;
  bool idle_ = true;  // waiting for a request
  bool keep_alive_ = false;
  Endpoint endpoint_ = Endpoint::kOther;
  std::shared_ptr<const LoadedPack> pack_;  // the pack of the request in hand
  std::unique_ptr<Upload> upload_;
  std::unique_ptr<PathWalk> walk_;
  std::string batch_;
  size_t drained_ = 0;
};

}  // namespace sorn::serve::internal

#endif  // SORN_TOOLS_SERVE_CONNECTION_H_
