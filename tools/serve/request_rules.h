// The rules a request is held to before its body is read: its framing
// (RFC 9112), the Host and Origin it names, and the reload token.
#ifndef SORN_TOOLS_SERVE_REQUEST_RULES_H_
#define SORN_TOOLS_SERVE_REQUEST_RULES_H_

#include <boost/asio/ip/address.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http.hpp>
#include <string>
#include <string_view>

namespace sorn::serve {

// A view of a field's text.
std::string_view View(boost::beast::string_view s);

// Equal letters, whatever their case (ASCII).
bool SameLetters(std::string_view a, std::string_view b);

bool IsLoopback(const boost::asio::ip::address& a);

// Whether a Host field names this machine's loopback: "localhost", a name
// under ".localhost", or a loopback address, with or without a port.
bool IsLoopbackHost(std::string_view host);

// Why a request's framing cannot be trusted, as RFC 9112 says: a
// Transfer-Encoding that does not end in chunked (or names it twice), one
// beside a Content-Length or in HTTP/1.0, and an HTTP/1.1 request without
// exactly one Host. Framed any other way, the body could be read as the
// next request. Empty when the framing is sound; `*status` is 400, or 501
// for a coding before chunked that the server does not decode.
std::string FramingProblem(
    const boost::beast::http::request_parser<boost::beast::http::buffer_body>::value_type& req,
    int* status);

// Equal texts, in a time that does not depend on where they differ.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace sorn::serve

#endif  // SORN_TOOLS_SERVE_REQUEST_RULES_H_
