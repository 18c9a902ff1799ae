/*
 * Judges a request by its header fields alone, in functions that keep no state. IsLoopbackHost
 * strips a Host down to its name or address and leaves the address to IsLoopback; FramingProblem
 * gathers the transfer codings of the whole header before it rules on their order.
 */
#include "request_rules.h"

#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/address_v6.hpp>
#include <vector>

namespace sorn::serve {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

std::string_view View(beast::string_view s) { return {s.data(), s.size()}; }

bool SameLetters(std::string_view a, std::string_view b) {
  return beast::iequals(beast::string_view(a.data(), a.size()),
                        beast::string_view(b.data(), b.size()));
}

bool IsLoopback(const asio::ip::address& a) {
  if (a.is_v4()) return a.to_v4().is_loopback();
  const asio::ip::address_v6 v6 = a.to_v6();
  if (v6.is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, v6).is_loopback();
  return v6.is_loopback();
}

bool IsLoopbackHost(std::string_view host) {
  std::string_view name = host;
  if (!name.empty() && name.front() == '[') {
    const size_t close = name.find(']');
    if (close == std::string_view::npos) return false;
    name = name.substr(1, close - 1);
  } else if (const size_t colon = name.rfind(':'); colon != std::string_view::npos) {
    name = name.substr(0, colon);
  }
  if (SameLetters(name, "localhost")) return true;
  // The dot is part of the comparison, so "notlocalhost" fails, and the size test asks for at
  // least one character before it.
  if (name.size() > 10 && SameLetters(name.substr(name.size() - 10), ".localhost")) return true;
  beast::error_code ec;
  const asio::ip::address a = asio::ip::make_address(std::string(name), ec);
  return !ec && IsLoopback(a);
}

std::string FramingProblem(const http::request_parser<http::buffer_body>::value_type& req,
                           int* status) {
  *status = 400;
  if (req.version() >= 11 && req.count(http::field::host) != 1) {
    return "an HTTP/1.1 request needs exactly one Host field";
  }
  if (req.count(http::field::transfer_encoding) == 0) return "";
  if (req.version() < 11) return "Transfer-Encoding in an HTTP/1.0 request";
  if (req.count(http::field::content_length) != 0) {
    return "both Transfer-Encoding and Content-Length: the body's length is ambiguous";
  }
  // Repeated fields form one list in header order, so "gzip" and "chunked" in two fields count as
  // "gzip, chunked".
  std::vector<std::string> codings;
  for (const auto& field : req) {
    if (field.name() != http::field::transfer_encoding) continue;
    const std::string_view value = View(field.value());
    for (size_t at = 0; at <= value.size();) {
      size_t comma = value.find(',', at);
      if (comma == std::string_view::npos) comma = value.size();
      std::string_view coding = value.substr(at, comma - at);
      // Parameters after ";" are dropped; only the coding's name is compared.
      coding = coding.substr(0, coding.find(';'));
      while (!coding.empty() && (coding.front() == ' ' || coding.front() == '\t')) {
        coding.remove_prefix(1);
      }
      while (!coding.empty() && (coding.back() == ' ' || coding.back() == '\t')) {
        coding.remove_suffix(1);
      }
      if (!coding.empty()) codings.emplace_back(coding);
      at = comma + 1;
    }
  }
  // This catches "chunked, chunked" as well, since the first of the two is not last.
  for (size_t i = 0; i < codings.size(); ++i) {
    if (SameLetters(codings[i], "chunked") && i + 1 != codings.size()) {
      return "Transfer-Encoding applies chunked before another coding";
    }
  }
  if (codings.empty() || !SameLetters(codings.back(), "chunked")) {
    return "Transfer-Encoding does not end in chunked: the body's length is unknown";
  }
  // The checks above leave chunked last and nowhere else, so a longer list begins with some other
  // coding, as in "gzip, chunked".
  if (codings.size() > 1) {
    *status = 501;
    return "Transfer-Encoding " + codings.front() + " is not decoded here (only chunked is)";
  }
  return "";
}

// Differences are collected with OR and the loop runs over all of `a`, with no early exit. Two
// empty texts are equal, so an unset secret must be ruled out before this is called.
bool SameSecret(std::string_view a, std::string_view b) {
  unsigned char differ = a.size() == b.size() ? 0 : 1;
  for (size_t i = 0; i < a.size(); ++i) {
    differ |= static_cast<unsigned char>(a[i] ^ (i < b.size() ? b[i] : 0));
  }
  return differ == 0;
}

}  // namespace sorn::serve
