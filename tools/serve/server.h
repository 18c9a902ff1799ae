// The HTTP server of `sorn serve`: connections are served by a pool of
// threads over one event loop (Boost.Beast parses HTTP), with a cap on open
// connections (at which idle, then slow, ones make room for new ones), on a
// request's header size and on its body size; timeouts for the header,
// each body read and each write, a deadline for the whole request and a
// minimum body rate; framing checked as RFC 9112 says; and a graceful stop.
#ifndef SORN_TOOLS_SERVE_SERVER_H_
#define SORN_TOOLS_SERVE_SERVER_H_

#include <cstdint>
#include <memory>
#include <string>

#include "options.h"

namespace sorn::serve {

// The whole header of a request (request line and fields) at most.
inline constexpr uint32_t kMaxHeaderBytes = 16384;

class Server {
 public:
  explicit Server(ServeOptions options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Loads the pack, opens the root and starts listening. False with
  // `*error` set ("--pack x.SRN: ..."), and nothing listening, on failure.
  bool Open(std::string* error);

  // The port listened on (the one given, or the one chosen for port 0).
  uint16_t port() const;

  // Serves until Stop (or SIGTERM, with HandleSignals); returns once every
  // connection has ended, or the grace period after Stop has passed.
  void Run();

  // From any thread: stops accepting, closes idle connections, and lets the
  // requests in flight finish (for at most kStopGraceSeconds).
  void Stop();
  static constexpr int kStopGraceSeconds = 30;

  // From Run on: SIGHUP reloads the pack, SIGTERM and SIGINT stop.
  void HandleSignals();

  // Reloads the pack from --pack, as POST /v1/reload does. False with
  // `*message` saying why (the old pack keeps serving); true with the new
  // pack's identity.
  bool Reload(std::string* message);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sorn::serve

#endif  // SORN_TOOLS_SERVE_SERVER_H_
