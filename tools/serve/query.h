// A request target ("/v1/identify?path=a%20b&n=3") as a path and its
// decoded query parameters, and the parameters of an identification.
#ifndef SORN_TOOLS_SERVE_QUERY_H_
#define SORN_TOOLS_SERVE_QUERY_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorn::serve {

struct Target {
  std::string path;                                         // as sent, not decoded
  std::vector<std::pair<std::string, std::string>> params;  // decoded, in order
};

// Splits a target into its path and parameters: "&"-separated "name=value"
// pairs (a bare "name" has the empty value), "+" for a space and "%HH" for
// any byte, also NUL. False with `*error` set on a "%" not followed by two
// hex digits.
bool ParseTarget(std::string_view target, Target* out, std::string* error);

// What the identify endpoints take from the query.
struct IdentifyParams {
  int32_t top = 0;       // n=N: the best N candidates; 0 (or all=1): every one
  bool explain = false;  // explain=1: each candidate listed with its trace
  bool has_name = false;
  std::string name;  // POST name=...: the file's name, for the extension check
  bool has_path = false;
  std::string path;        // path=REL
  bool recursive = false;  // recursive=1
  bool inside = false;     // inside=1: a file's archive members too (sorn -Z)
};

enum class Method { kPost, kGet };

// The parameters of POST (n, all, explain, name) or GET (n, all, explain,
// path, recursive, inside) /v1/identify. False with `*error` set on an unknown or
// repeated parameter or a bad value.
bool ParseIdentifyParams(const Target& target, Method method, IdentifyParams* out,
                         std::string* error);

}  // namespace sorn::serve

#endif  // SORN_TOOLS_SERVE_QUERY_H_
