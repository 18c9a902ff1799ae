/*
 * Builds request text, sends it over a blocking loopback socket and turns what comes back into an
 * Answer. The request builders are pure string functions, so a test can also send bytes they would
 * never produce. A Connection keeps its socket and one read buffer for its whole life, which lets
 * successive reads take several answers from the same stream. Failures come back as false or as
 * status 0.
 */
#include "http_client.h"

#include <poll.h>
#include <sys/socket.h>

// Asio of Boost 1.74 uses std::exchange without including <utility>.
// clang-format off
#include <utility>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
// clang-format on

#include <cctype>
#include <cstdio>

namespace sorn::testing {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// The split gives whole seconds and the rest in microseconds: 1500 ms becomes 1 and 500000.
void SetTimeout(int fd, std::chrono::milliseconds t) {
  timeval tv{static_cast<time_t>(t.count() / 1000),
             static_cast<suseconds_t>(t.count() % 1000 * 1000)};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

}  // namespace

// The body is appended as it stands, so a caller that passes Transfer-Encoding: chunked must write
// the chunk framing itself.
std::string RequestText(const std::string& method, const std::string& target,
                        const std::string& body, const Fields& fields) {
  std::string t = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  bool encoded = false;
  for (const auto& [name, value] : fields) {
    t += name + ": " + value + "\r\n";
    encoded = encoded || beast::iequals(name, "Transfer-Encoding");
  }
  // An empty POST still states "Content-Length: 0"; an empty GET states nothing.
  if (!encoded && (!body.empty() || method == "POST")) {
    t += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  }
  return t + "\r\n" + body;
}

std::string MultipartBody(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string b;
  for (const auto& [name, bytes] : files) {
    b += std::string("--") + kBoundary + "\r\n";
    b += "Content-Disposition: form-data; name=\"file\"; filename=\"" + name + "\"\r\n";
    b += "Content-Type: application/octet-stream\r\n\r\n";
    b += bytes + "\r\n";
  }
  return b + "--" + kBoundary + "--\r\n";
}

std::string QueryEscape(std::string_view text) {
  std::string out;
  // Unsigned, because isalnum is undefined for negative values and %02X would print a negative
  // char with more than two digits. A space becomes "%20".
  for (const unsigned char c : text) {
    if (std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '/') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// The socket is declared after io so that it is destroyed first, while its context still exists.
struct Connection::State {
  asio::io_context io;
  tcp::socket socket{io};
  beast::flat_buffer buffer;
};

Connection::Connection(uint16_t port, std::chrono::milliseconds timeout)
    : state_(std::make_unique<State>()) {
  beast::error_code ec;
  state_->socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ec);
  if (ec) {
    // A failed connect can leave the socket open; closing it makes connected() false, and Read
    // then returns status 0.
    state_->socket.close(ec);
    return;
  }
  SetTimeout(state_->socket.native_handle(), timeout);
}

Connection::~Connection() = default;

bool Connection::connected() const { return state_->socket.is_open(); }

bool Connection::Send(std::string_view bytes) {
  beast::error_code ec;
  asio::write(state_->socket, asio::buffer(bytes.data(), bytes.size()), ec);
  return !ec;
}

void Connection::ShutdownSend() {
  beast::error_code ec;
  state_->socket.shutdown(tcp::socket::shutdown_send, ec);
}

Answer Connection::Read() {
  Answer a;
  if (!connected()) return a;
  http::response_parser<http::string_body> parser;
  parser.body_limit(uint64_t{1} << 32);
  beast::error_code ec;
  // Bytes read past the end of this answer stay in the buffer for the next Read.
  http::read(state_->socket, state_->buffer, parser, ec);
  if (ec) return a;
  const auto& res = parser.get();
  a.status = static_cast<int>(res.result_int());
  for (const auto& field : res) {
    std::string name(field.name_string());
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // When a header is repeated, the last value is kept.
    a.headers[name] = std::string(field.value());
  }
  a.body = res.body();
  return a;
}

bool Connection::AnswerWaiting() {
  // An answer already pulled into the buffer is no longer in the socket, where poll would miss it.
  if (state_->buffer.size() > 0) return true;
  pollfd p{state_->socket.native_handle(), POLLIN, 0};
  return ::poll(&p, 1, 0) > 0;
}

bool Connection::ClosesWithin(std::chrono::milliseconds limit) {
  SetTimeout(state_->socket.native_handle(), limit);
  char sink[4096];
  for (;;) {
    beast::error_code ec;
    state_->socket.read_some(asio::buffer(sink), ec);
    // A reset counts as a close too: a server that closes with unread input may send one instead
    // of a plain end.
    if (ec == asio::error::eof || ec == asio::error::connection_reset) return true;
    if (ec) return false;  // the time ran out with the connection open
  }
}

Answer Fetch(uint16_t port, const std::string& method, const std::string& target,
             const std::string& body, const Fields& fields) {
  Connection c(port);
  if (!c.Send(RequestText(method, target, body, fields))) return Answer();
  return c.Read();
}

}  // namespace sorn::testing
