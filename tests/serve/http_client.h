// A small blocking HTTP client over loopback for the server's tests: whole
// requests or raw bytes out, answers parsed by Boost.Beast, every read
// bounded by a timeout.
#ifndef SORN_TESTS_SERVE_HTTP_CLIENT_H_
#define SORN_TESTS_SERVE_HTTP_CLIENT_H_

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorn::testing {

struct Answer {
  int status = 0;  // 0: no answer (the connection closed, or the time ran out)
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string header(const std::string& name) const {
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
};

using Fields = std::vector<std::pair<std::string, std::string>>;

// A request's bytes: the request line, Host, the fields, Content-Length
// (unless a Transfer-Encoding is among the fields) and the body.
std::string RequestText(const std::string& method, const std::string& target,
                        const std::string& body = "", const Fields& fields = {});

// A multipart/form-data body of files (name, bytes) with the boundary
// kBoundary.
inline constexpr char kBoundary[] = "sorn-test-boundary-7Hq2";
std::string MultipartBody(const std::vector<std::pair<std::string, std::string>>& files);

// "%HH" for every byte but letters, digits and "-._/".
std::string QueryEscape(std::string_view text);

class Connection {
 public:
  explicit Connection(uint16_t port, std::chrono::milliseconds timeout = std::chrono::seconds(20));
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool connected() const;
  // False when the server no longer takes bytes.
  bool Send(std::string_view bytes);
  void ShutdownSend();
  // The next answer on the connection (a 100 Continue is an answer too).
  Answer Read();
  // True when the server has sent something (or closed) that is not yet read.
  bool AnswerWaiting();
  // True when the server closes the connection within `limit` (what it
  // sends meanwhile is dropped).
  bool ClosesWithin(std::chrono::milliseconds limit);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// One request on a connection of its own.
Answer Fetch(uint16_t port, const std::string& method, const std::string& target,
             const std::string& body = "", const Fields& fields = {});

}  // namespace sorn::testing

#endif  // SORN_TESTS_SERVE_HTTP_CLIENT_H_
