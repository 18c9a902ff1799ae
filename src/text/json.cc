/*
 * Tells JSON by walking it with a recursive validator that builds no tree. One position is handed
 * by pointer through the checker's methods, which move it past what they accept. In a cut sample,
 * running off the end counts as success, while an error leaves the position inside the text, which
 * is how the two are told apart. The entry point then picks plain JSON, GeoJSON or JSON Lines by
 * what the first value holds and what follows it.
 */
#include "text/json.h"

#include <string>

#include "text/ascii.h"

namespace sorn::text {
namespace {

// A bounded JSON validator: true when `t` is a JSON value (or, for a cut
// sample, a valid start of one), with `*pos` after it.
class JsonCheck {
 public:
  JsonCheck(std::string_view t, bool cut) : t_(t), cut_(cut) {}
  bool Value(size_t* pos, int depth = 0) {
    Space(pos);
    if (*pos >= t_.size()) return cut_;
    // Bounds the recursion, and so the stack: the outermost value has depth 0, and one at depth
    // 257 is refused.
    if (depth > 256) return false;
    const char c = t_[*pos];
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++*pos;
      Space(pos);
      if (*pos >= t_.size()) return cut_;
      if (t_[*pos] == close) {
        ++*pos;
        return true;
      }
      for (;;) {
        if (c == '{') {
          Space(pos);
          if (*pos >= t_.size()) return cut_;
          // A key that fails because a cut sample ran out still passes. Any byte but a quote, such
          // as the brace after the comma in {"a":1,}, leaves the position inside the text and
          // fails.
          if (t_[*pos] != '"' || !String(pos)) return *pos >= t_.size() && cut_;
          Space(pos);
          if (*pos >= t_.size()) return cut_;
          if (t_[*pos] != ':') return false;
          ++*pos;
        }
        if (!Value(pos, depth + 1)) return false;
        Space(pos);
        if (*pos >= t_.size()) return cut_;
        if (t_[*pos] == close) {
          ++*pos;
          return true;
        }
        if (t_[*pos] != ',') return false;
        ++*pos;
      }
    }
    if (c == '"') return String(pos) || (*pos >= t_.size() && cut_);
    for (const std::string_view word : {"true", "false", "null"}) {
      if (t_.compare(*pos, word.size(), word) == 0) {
        *pos += word.size();
        return true;
      }
    }
    return Number(pos);
  }
  void Space(size_t* pos) const {
    while (*pos < t_.size() &&
           (t_[*pos] == ' ' || t_[*pos] == '\t' || t_[*pos] == '\n' || t_[*pos] == '\r')) {
      ++*pos;
    }
  }

 private:
  bool String(size_t* pos) {
    ++*pos;
    while (*pos < t_.size()) {
      const auto c = static_cast<unsigned char>(t_[*pos]);
      if (c == '"') {
        ++*pos;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        ++*pos;
        if (*pos >= t_.size()) return false;
        const char e = t_[*pos];
        if (e == 'u') {
          for (int k = 1; k <= 4; ++k) {
            if (*pos + k < t_.size() && !IsHexDigit(t_[*pos + k])) return false;
          }
          *pos += 4;
        } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
          return false;
        }
      }
      ++*pos;
    }
    return false;
  }
  bool Number(size_t* pos) {
    const size_t start = *pos;
    if (*pos < t_.size() && t_[*pos] == '-') ++*pos;
    if (*pos >= t_.size() || !AsciiDigit(static_cast<unsigned char>(t_[*pos]))) {
      // A lone minus passes only as the last byte of a cut sample.
      return *pos >= t_.size() && cut_ && *pos > start;
    }
    while (*pos < t_.size() &&
           (AsciiDigit(static_cast<unsigned char>(t_[*pos])) || t_[*pos] == '.' ||
            t_[*pos] == 'e' || t_[*pos] == 'E' || t_[*pos] == '+' || t_[*pos] == '-')) {
      ++*pos;
    }
    return true;
  }

  std::string_view t_;
  bool cut_;
};

}  // namespace

const TextFormat* Json(std::string_view t, bool cut) {
  size_t pos = 0;
  JsonCheck check(t, cut);
  check.Space(&pos);
  // A bare number or string is valid JSON too, but ordinary text can look the same, so the first
  // value must be an object or an array.
  if (pos >= t.size() || (t[pos] != '{' && t[pos] != '[')) return nullptr;
  if (!check.Value(&pos)) return nullptr;
  check.Space(&pos);
  if (pos >= t.size()) {
    const std::string head = Lower(t.substr(0, 4096));
    if (head.find("\"featurecollection\"") != std::string::npos ||
        head.find("\"type\": \"feature\"") != std::string::npos ||
        head.find("\"type\":\"feature\"") != std::string::npos) {
      return &kGeoJson;
    }
    return &kJson;
  }
  // More values after the first: JSON Lines, one value a line.
  int values = 1;
  while (pos < t.size()) {
    // A further value needs a newline somewhere before it: {}{} on one line is refused, the same
    // two on separate lines count as two values.
    if (t.substr(0, pos).find_last_of('\n') == std::string_view::npos) return nullptr;
    if (!check.Value(&pos)) return nullptr;
    ++values;
    check.Space(&pos);
  }
  return values >= 2 ? &kJsonLines : nullptr;
}

}  // namespace sorn::text
