// The command line of `sorn serve`.
#ifndef SORN_TOOLS_SERVE_OPTIONS_H_
#define SORN_TOOLS_SERVE_OPTIONS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace sorn::serve {

struct ServeOptions {
  std::string host = "127.0.0.1";  // --listen ADDR:PORT
  uint16_t port = 8390;            // 0: any free port
  std::string pack_file;           // --pack FILE; empty: the built-in pack
  std::string root;                // --root FOLDER; empty: no path lookups
  int threads = 0;                 // 0: one per core
  uint64_t max_body = uint64_t{4} << 30;
  int max_connections = 128;
  int timeout_seconds = 10;           // for a request's header, each read of a body, each write
  int request_timeout_seconds = 600;  // for a whole request, header and body
  uint64_t min_rate = 1024;           // bytes a second a body must keep up, after --timeout
  bool allow_remote_reload = false;
  std::string reload_token_file;  // --reload-token-file FILE: reloads need its token
  bool quiet = false;             // no lines on standard error but failures
};

// "127.0.0.1:8390", "[::1]:8390", "localhost:0" into host and port. False
// with `*error` set when the text is not ADDR:PORT.
bool ParseListen(std::string_view text, std::string* host, uint16_t* port, std::string* error);

// Parses `sorn serve ...` (argv[0] is "serve"). Returns -1 to go on, or the
// exit status to end with at once (--help: 0; a usage error: 2, with the
// message on standard error).
int ParseServeArgs(int argc, char** argv, ServeOptions* options);

}  // namespace sorn::serve

#endif  // SORN_TOOLS_SERVE_OPTIONS_H_
