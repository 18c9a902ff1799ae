/*
 * Runs the server's life: Open prepares the pack, the body spaces, the token and the root before
 * it listens, Run lends threads to the event loop, and BeginStop winds it down. Core holds the
 * state that the handlers share. Accept keeps one accept pending and passes each new connection
 * through Register, which enforces the cap. A stop closes the acceptor and then polls until no
 * connection is open or the grace period is over.
 */
#include "server.h"

#include <sched.h>

#include <memory>
#include <string>
#include <thread>

#include "connection.h"

namespace sorn::serve {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// The cores this process may run on (a CPU affinity or a container's
// cpuset may allow fewer than the machine has).
unsigned UsableCores() {
  cpu_set_t set;
  // The call can fail, for one when the machine has more cores than cpu_set_t can hold;
  // hardware_concurrency may then answer 0, which ThreadsOf raises to 2.
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::thread::hardware_concurrency();
}

// Open and Run both use this, so as many body spaces are kept as threads run. A count given in the
// options is taken as it is, even 1.
unsigned ThreadsOf(const ServeOptions& o) {
  return o.threads > 0 ? static_cast<unsigned>(o.threads) : std::max(2u, UsableCores());
}

}  // namespace

namespace internal {

// Adds a connection, and at the cap first picks one to give up: the longest waiting, or else the
// longest receiving. False means that none may be evicted and the new one must be refused. The
// victim leaves the registry under the lock but is handed back for the caller to close once the
// lock is released.
bool Core::Register(const std::shared_ptr<Connection>& c, uint64_t* id,
                    std::shared_ptr<Connection>* evicted) {
  std::lock_guard lock(registry_.mu);
  const auto cap = static_cast<size_t>(options.max_connections);
  if (registry_.open.size() >= cap) {
    const Clock::time_point settled = Clock::now() - kEvictableAfter;
    // A slow receiver is evicted only when fewer than `kept` places are free of receivers. With a
    // cap of 64, `kept` is 8, so that takes at least 57 receiving connections.
    const size_t kept = std::max<size_t>(1, cap / 8);
    size_t receiving = 0;
    struct Oldest {
      uint64_t id = 0;
      std::shared_ptr<Connection> c;
      Clock::time_point since;
    } waited, received;
    for (const auto& [open_id, weak] : registry_.open) {
      auto o = weak.lock();
      if (!o) continue;
      const Phase phase = o->phase();
      const Clock::time_point since = o->phase_since();
      receiving += phase == Phase::kReceiving;
      // A connection that entered its phase too recently is spared, though it has been counted in
      // `receiving` above.
      if (since > settled) continue;
      // Connections in other phases are never chosen.
      Oldest* oldest = phase == Phase::kWaiting     ? &waited
                       : phase == Phase::kReceiving ? &received
                                                    : nullptr;
      if (oldest && (!oldest->c || since < oldest->since)) *oldest = {open_id, std::move(o), since};
    }
    const bool idle = waited.c != nullptr;
    Oldest& victim = idle ? waited : received;
    if (!victim.c || (!idle && receiving + kept <= cap)) return false;
    metrics.ConnectionEvicted(idle);
    registry_.open.erase(victim.id);
    *evicted = std::move(victim.c);
  }
  *id = ++registry_.last_id;
  registry_.open.emplace(*id, c);
  return true;
}

// Serves the signal handler and Server::Reload alike; `by` only names the caller in the log.
// `*status` becomes 409 without a pack file, 422 when the new pack is refused and 200 on success.
// A refusal is logged even with --quiet.
bool Core::Reload(const char* by, std::string* message, int* status) {
  if (options.pack_file.empty()) {
    *status = 409;
    *message = "the server serves the built-in pack: start it with --pack FILE to reload one";
    return false;
  }
  std::shared_ptr<const LoadedPack> before, after;
  const Status s = slot->Reload(options.pack_file, &before, &after);
  metrics.CountReload(s.ok());
  if (!s.ok()) {
    *status = 422;
    *message = s.message() + "; still serving " + before->sha256;
    Log::Stderr().Line(std::string("sorn serve: ") + by + ": reload refused: " + *message);
    return false;
  }
  *status = 200;
  *message = "reloaded " + after->source + ": " + std::to_string(after->pack->size()) +
             " definitions, sha256 " + after->sha256;
  if (!options.quiet) Log::Stderr().Line(std::string("sorn serve: ") + by + ": " + *message);
  return true;
}

void Core::Accept() {
  // Each connection gets a strand of its own, so handlers run on its socket's executor don't
  // overlap although several threads run the loop.
  acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
    if (ec) {
      // Out of descriptors, most likely: wait a little rather than spin.
      Log::Stderr().Line("sorn serve: accept: " + ec.message());
      retry_timer.expires_after(std::chrono::milliseconds(100));
      retry_timer.async_wait([this](beast::error_code e) {
        // The timer may have fired just before BeginStop cancelled it, so `stopping` is checked
        // again here.
        if (!e && !stopping) Accept();
      });
      return;
    }
    // Returning destroys the socket, which closes the connection just accepted.
    if (stopping) return;
    auto c = std::make_shared<Connection>(*this, std::move(socket));
    uint64_t id = 0;
    std::shared_ptr<Connection> evicted;
    if (Register(c, &id, &evicted)) {
      if (evicted) evicted->Evict();
      c->Start(id);
    } else {
      metrics.ConnectionRefused();
      c->Refuse();
    }
    // Without this call no further connection would be accepted.
    Accept();
  });
}

void Core::BeginStop() {
  // The exchange lets only the first caller through, so a second stop does not move the deadline.
  if (stopping.exchange(true)) return;
  beast::error_code ignored;
  acceptor.close(ignored);
  signals.cancel(ignored);
  retry_timer.cancel();
  // Idle connections are told to close now; the others have until the deadline.
  for (const auto& c : OpenConnections()) c->CloseIfIdle();
  stop_deadline = Clock::now() + std::chrono::seconds(Server::kStopGraceSeconds);
  PollStop();
}

void Core::PollStop() {
  if (NoneOpen()) return;  // nothing left: run() returns once the last handlers are done
  if (Clock::now() >= stop_deadline) {
    Log::Stderr().Line("sorn serve: stopping with requests still in flight after " +
                       std::to_string(Server::kStopGraceSeconds) + " seconds");
    // Makes every run() return without waiting for the handlers that remain, so Run can join its
    // threads.
    io.stop();
    return;
  }
  stop_timer.expires_after(std::chrono::milliseconds(50));
  stop_timer.async_wait([this](beast::error_code ec) {
    if (!ec) PollStop();
  });
}

void Core::WaitForSignal() {
  signals.async_wait([this](beast::error_code ec, int signal) {
    if (ec) return;
    if (signal == SIGHUP) {
      std::string message;
      int status = 0;
      Reload("SIGHUP", &message, &status);
      // A wait delivers one signal, so it is armed again after a reload; after a stop signal it is
      // not.
      WaitForSignal();
      return;
    }
    if (!options.quiet) Log::Stderr().Line("sorn serve: stopping");
    BeginStop();
  });
}

}  // namespace internal

using internal::Core;

class Server::Impl : public Core {
 public:
  using Core::Core;
};

Server::Server(ServeOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
Server::~Server() = default;

bool Server::Open(std::string* error) {
  Core& c = *impl_;
  std::shared_ptr<const LoadedPack> pack;
  if (const Status s = LoadPack(c.options.pack_file, &pack); !s.ok()) {
    *error = "--pack " + s.message();
    // The built-in pack was not asked for by an option, so its error goes without the "--pack"
    // prefix.
    if (c.options.pack_file.empty()) *error = s.message();
    return false;
  }
  c.slot = std::make_unique<PackSlot>(std::move(pack));
  c.spaces = std::make_unique<BodySpaces>(ThreadsOf(c.options));
  if (!c.options.reload_token_file.empty()) {
    std::ifstream in(c.options.reload_token_file, std::ios::binary);
    std::getline(in, c.reload_token);
    if (!c.reload_token.empty() && c.reload_token.back() == '\r') c.reload_token.pop_back();
    // A last line without a newline reaches the end of the file and is kept; only another read
    // failure discards the token.
    if (!in && !in.eof()) c.reload_token.clear();
    // An empty token has to stop the start, since SameSecret would find it equal to an empty one
    // sent by a client.
    if (c.reload_token.empty()) {
      *error = "--reload-token-file " + c.options.reload_token_file +
               (in.is_open() ? ": its first line is empty" : ": cannot be read");
      return false;
    }
  }
  if (!c.options.root.empty()) {
    if (const Status s = Root::Open(c.options.root, &c.root); !s.ok()) {
      *error = "--root " + c.options.root + ": " + s.message();
      return false;
    }
  }

  beast::error_code ec;
  const std::string where = c.options.host + ":" + std::to_string(c.options.port);
  tcp::resolver resolver(c.io);
  const auto found = resolver.resolve(c.options.host, std::to_string(c.options.port),
                                      tcp::resolver::numeric_service, ec);
  if (ec || found.empty()) {
    *error = "--listen " + where + ": " + (ec ? ec.message() : "no such address");
    return false;
  }
  // Only the first address found is listened on, even if the host has several.
  const tcp::endpoint endpoint = found.begin()->endpoint();
  c.loopback_listen = IsLoopback(endpoint.address());
  c.acceptor.open(endpoint.protocol(), ec);
  // Lets a restarted server bind while connections of the previous one linger in TIME_WAIT. Each
  // step is skipped once `ec` is set, so the first error is the one reported.
  if (!ec) c.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) c.acceptor.bind(endpoint, ec);
  if (!ec) c.acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    *error = "--listen " + where + ": " + ec.message();
    beast::error_code ignored;
    c.acceptor.close(ignored);
    return false;
  }
  // This only queues the accept: its handler runs once Run drives the loop.
  c.Accept();
  return true;
}

// Asks the socket, so the port chosen for port 0 is seen; 0 when nothing is listening.
uint16_t Server::port() const {
  beast::error_code ec;
  const tcp::endpoint e = impl_->acceptor.local_endpoint(ec);
  return ec ? 0 : e.port();
}

void Server::Run() {
  Core& c = *impl_;
  const unsigned threads = ThreadsOf(c.options);
  std::vector<std::thread> pool;
  pool.reserve(threads - 1);
  // The calling thread serves too, so 4 threads means 3 in the pool. ThreadsOf gives at least 1,
  // so `threads - 1` cannot wrap.
  for (unsigned i = 1; i < threads; ++i) pool.emplace_back([&c] { c.io.run(); });
  c.io.run();
  for (std::thread& t : pool) t.join();
}

void Server::Stop() {
  // The stop runs later on the event loop, not in the caller, so the Server must outlive it.
  asio::post(impl_->control, [c = impl_.get()] { c->BeginStop(); });
}

void Server::HandleSignals() {
  Core& c = *impl_;
  c.signals.add(SIGHUP);
  c.signals.add(SIGTERM);
  c.signals.add(SIGINT);
  c.WaitForSignal();
}

bool Server::Reload(std::string* message) {
  int status = 0;
  return impl_->Reload("reload", message, &status);
}

}  // namespace sorn::serve
