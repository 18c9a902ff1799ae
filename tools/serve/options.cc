/*
 * Turns the arguments of `sorn serve` into ServeOptions, whose incoming values act as the
 * defaults. CLI11 stores most options straight into the struct, while the listen address is kept
 * as text and split by ParseListen once the rest has parsed. The struct is ready for use only when
 * the result is -1; a result of 0 or more is an exit status.
 */
#include "options.h"

#include <CLI/CLI.hpp>
#include <charconv>

#include "cli_parse.h"

namespace sorn::serve {
namespace {

constexpr char kDescription[] =
    "Identifies files over HTTP: uploads (a raw body or multipart/form-data),\n"
    "files beneath --root, the list of formats, health and metrics, and a page\n"
    "at / to drop files on. Every answer for a file is the record that\n"
    "`sorn --json` prints for the same bytes.";

constexpr char kFooter[] = R"(Endpoints:
  POST /v1/identify[?name=N&n=N&all=1&explain=1]   a raw or multipart body
  GET  /v1/identify?path=REL[&recursive=1|&inside=1]  a file or folder beneath --root
                                                  (inside=1: its archive members too)
  GET  /v1/formats    GET /v1/health    GET /metrics    POST /v1/reload    GET /

Signals: SIGHUP reloads the pack from --pack; SIGTERM and SIGINT stop after
the requests in flight.)";

}  // namespace

// The outputs are set only after both halves have passed, so a refusal leaves `host` and `port` as
// they were.
bool ParseListen(std::string_view text, std::string* host, uint16_t* port, std::string* error) {
  // The last colon starts the port: "[::1]:8390" splits into "[::1]" and "8390". A colon in first
  // place means an empty host; refusing it also keeps `h.front()` below valid.
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) {
    *error = "--listen: expected ADDR:PORT, for example 127.0.0.1:8390";
    return false;
  }
  std::string_view h = text.substr(0, colon);
  const std::string_view p = text.substr(colon + 1);
  // Brackets mark where an IPv6 address ends. A bare "::1:8390" is refused further down, since its
  // last colon could belong to the address.
  if (h.front() == '[') {
    if (h.size() < 3 || h.back() != ']') {
      *error = "--listen: an IPv6 address goes in brackets, for example [::1]:8390";
      return false;
    }
    // For "[::1]", five characters long, this takes three from position 1: "::1". The size check
    // above has already refused "[]".
    h = h.substr(1, h.size() - 2);
  } else if (h.find(':') != std::string_view::npos) {
    *error = "--listen: an IPv6 address goes in brackets, for example [::1]:8390";
    return false;
  }
  unsigned value = 0;
  // For an unsigned value from_chars accepts no sign or leading space, and it stops at the first
  // character that is no digit: "80x" yields 80 but leaves `end` short of the end. 70000 converts
  // and fails the comparison with 65535; a number too large for `value` sets `ec`.
  const auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), value);
  if (p.empty() || ec != std::errc() || end != p.data() + p.size() || value > 65535) {
    *error = "--listen: the port must be a number from 0 to 65535";
    return false;
  }
  *host = std::string(h);
  *port = static_cast<uint16_t>(value);
  return true;
}

int ParseServeArgs(int argc, char** argv, ServeOptions* o) {
  CLI::App app(kDescription, "sorn serve");
  app.footer(kFooter);
  // Joined into one text so that the help can show the default and ParseListen has something to
  // split when --listen is not given.
  std::string listen = o->host + ":" + std::to_string(o->port);
  app.add_option("--listen", listen, "Address and port to listen on (port 0: any free one)")
      ->type_name("ADDR:PORT")
      ->capture_default_str();
  app.add_option("--pack", o->pack_file,
                 "Serve the pack FILE (reloaded on SIGHUP) instead of the built-in pack")
      ->type_name("FILE");
  app.add_option("--root", o->root, "Allow GET /v1/identify?path= for files beneath FOLDER")
      ->type_name("FOLDER");
  // The range is checked only for a value on the command line. The default of 0 is therefore
  // reached by leaving the option out, not by --threads 0.
  app.add_option("--threads", o->threads, "Threads for connections and identification")
      ->type_name("N")
      ->check(CLI::Range(1, 1024));
  // With `false`, AsSizeValue takes K and KB alike as 1024 bytes: "2M" is stored as 2097152.
  app.add_option("--max-body", o->max_body,
                 "Largest body accepted (413 above it); suffixes K, M, G (1024-based)")
      ->type_name("BYTES")
      ->transform(CLI::AsSizeValue(false))
      ->capture_default_str();
  app.add_option("--max-connections", o->max_connections, "Open connections at most (503 for more)")
      ->type_name("N")
      ->check(CLI::Range(1, 100000))
      ->capture_default_str();
  app.add_option("--timeout", o->timeout_seconds,
                 "Seconds for a request's header, for each read of a body and each write")
      ->type_name("SECONDS")
      ->check(CLI::Range(1, 3600))
      ->capture_default_str();
  app.add_option("--request-timeout", o->request_timeout_seconds,
                 "Seconds for a whole request, header and body")
      ->type_name("SECONDS")
      ->check(CLI::Range(1, 86400))
      ->capture_default_str();
  app.add_option("--min-rate", o->min_rate,
                 "Bytes a second that a body must keep up once --timeout seconds have passed "
                 "(408 below it; 0: no minimum); suffixes K, M, G")
      ->type_name("BYTES")
      ->transform(CLI::AsSizeValue(false))
      ->capture_default_str();
  app.add_flag("--allow-remote-reload", o->allow_remote_reload,
               "Accept POST /v1/reload from other hosts than this one");
  app.add_option("--reload-token-file", o->reload_token_file,
                 "POST /v1/reload must then carry \"Authorization: Bearer TOKEN\", TOKEN the "
                 "first line of FILE")
      ->type_name("FILE");
  app.add_flag("-q,--quiet", o->quiet, "Say nothing on standard error but failures");

  // A status of 0, as after --help, must end the program too, so the test is for 0 or more and not
  // for a non-zero status.
  if (const int status = tools::ParseCommandLine(app, argc, argv, "sorn serve"); status >= 0) {
    return status;
  }
  std::string error;
  if (!ParseListen(listen, &o->host, &o->port, &error)) {
    std::cerr << "sorn serve: " << error << "\n";
    return tools::kExitUsage;
  }
  return -1;
}

}  // namespace sorn::serve
