/*
 * Turns a request target into a raw path with decoded parameters, and those into the settings of
 * an identification. ParseTarget cuts at "?", "&" and "=" before Decode runs, so an escaped
 * separator such as "%26" stays inside its name or value. ParseIdentifyParams then works on the
 * decoded pairs and stops at the first bad one, so after a false return the output may be half
 * filled.
 */
#include "query.h"

#include <charconv>
#include <set>

namespace sorn::serve {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Decode(std::string_view text, std::string* out, std::string* error) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      *out += ' ';
    } else if (c != '%') {
      *out += c;
    } else {
      // Both digits must lie inside the text: in "a%20" the "%" is at 1 and 1 + 2 < 4 holds, while
      // "a%2" fails. A bad first digit makes `lo` -1 too, so one test covers both.
      const int hi = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
      const int lo = hi >= 0 ? HexValue(text[i + 2]) : -1;
      if (lo < 0) {
        *error = "the query has a \"%\" that is not followed by two hex digits";
        return false;
      }
      *out += static_cast<char>(hi * 16 + lo);
      i += 2;
    }
  }
  return true;
}

// "1", "true", "yes" or a bare name: on; "0", "false", "no": off.
bool Flag(const std::string& name, const std::string& value, bool* out, std::string* error) {
  // An empty value counts as on, so "recursive=" means the same as "recursive".
  if (value.empty() || value == "1" || value == "true" || value == "yes") {
    *out = true;
  } else if (value == "0" || value == "false" || value == "no") {
    *out = false;
  } else {
    *error = name + "=" + value + ": expected 1 or 0";
    return false;
  }
  return true;
}

}  // namespace

bool ParseTarget(std::string_view target, Target* out, std::string* error) {
  const size_t q = target.find('?');
  out->path = std::string(target.substr(0, q));
  out->params.clear();
  if (q == std::string_view::npos) return true;
  std::string_view query = target.substr(q + 1);
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    // "a=1&&b=2" and a trailing "&" leave empty pairs, which are passed over.
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    std::string name, value;
    if (!Decode(pair.substr(0, eq), &name, error)) return false;
    // Only the first "=" splits a pair: "name=a=b" has the value "a=b".
    if (eq != std::string_view::npos && !Decode(pair.substr(eq + 1), &value, error)) return false;
    out->params.emplace_back(std::move(name), std::move(value));
  }
  return true;
}

bool ParseIdentifyParams(const Target& target, Method method, IdentifyParams* out,
                         std::string* error) {
  *out = IdentifyParams();
  std::set<std::string> seen;
  bool all = false;
  for (const auto& [name, value] : target.params) {
    // Names are compared decoded, so "n=1&%6E=2" counts as giving n twice.
    if (!seen.insert(name).second) {
      *error = "the parameter " + name + " is given twice";
      return false;
    }
    if (name == "n") {
      int32_t n = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      // from_chars stops at the first character it can't use, so "3x" yields 3 with `end` short of
      // the value's end and is refused; a number too large for int32_t sets `ec`.
      if (value.empty() || ec != std::errc() || end != value.data() + value.size() || n < 1) {
        *error = "n=" + value + ": expected a number of candidates, 1 or more";
        return false;
      }
      out->top = n;
    } else if (name == "all") {
      if (!Flag(name, value, &all, error)) return false;
    } else if (name == "explain") {
      if (!Flag(name, value, &out->explain, error)) return false;
    } else if (method == Method::kPost && name == "name") {
      out->has_name = true;
      out->name = value;
    } else if (method == Method::kGet && name == "path") {
      out->has_path = true;
      out->path = value;
    } else if (method == Method::kGet && name == "recursive") {
      if (!Flag(name, value, &out->recursive, error)) return false;
    } else if (method == Method::kGet && name == "inside") {
      if (!Flag(name, value, &out->inside, error)) return false;
    } else {
      *error = "unknown parameter " + name;
      return false;
    }
  }
  // Applied after the loop, so all=1 overrides n=N in whichever order they came.
  if (all) out->top = 0;
  if (out->inside && out->recursive) {
    *error = "inside=1 takes one file, not recursive=1";
    return false;
  }
  return true;
}

}  // namespace sorn::serve
