/*
 * Renders why a candidate was reported, as indented text lines or as JSON written to a JsonSink.
 * Candidates of a definition are explained from a Trace, and a non-empty `layer` there ends both
 * forms early; text layer candidates are explained from the Candidate itself. Pattern, string and
 * token bytes pass through text::Hex or text::Escape before they are output. The lines cut long
 * patterns and strings to their first bytes, while the JSON gives them whole. The JSON functions
 * write in call order, so every path must close what it began and give each key one value.
 */
#include "explain_text.h"

#include <cmath>
#include <cstdio>

#include "text/text_codec.h"

namespace sorn::cli {
namespace {

// Bytes shown in a line before the rest is summed up.
constexpr size_t kShownBytes = 48;

// Only 1 takes the singular: "1 byte", but "0 bytes" and "-1 bytes".
std::string Plural(int64_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// Pattern bytes: hex, then as text.
std::string ShownPattern(ByteView bytes) {
  // A pattern of 48 bytes is shown whole; one of 49 shows 48 and then " ...". Hex and text cover
  // the same head.
  const ByteView head = bytes.substr(0, kShownBytes);
  std::string s = text::Hex(head) + "  \"" + text::Escape(head) + "\"";
  if (bytes.size() > head.size()) s += " ...";
  return s;
}

// String bytes: as text, with hex only when the text needed escapes.
std::string ShownString(ByteView bytes) {
  const ByteView head = bytes.substr(0, kShownBytes);
  const std::string readable = text::Escape(head);
  std::string s = "\"" + readable + "\"";
  if (bytes.size() > head.size()) s += " ...";
  // The count is of the whole string, not of the part shown: 60 bytes appear as 48, " ..." and
  // "(60 bytes".
  s += " (" + Plural(static_cast<int64_t>(bytes.size()), "byte");
  if (readable.find("\\x") != std::string::npos) s += ": " + text::Hex(head);
  return s + ")";
}

}  // namespace

std::string ExplainLines(const Trace& why, const std::string& indent) {
  if (!why.layer.empty()) return indent + why.layer + "\n";
  std::string s;
  for (const PatternTrace& p : why.patterns) {
    s += indent + "pattern at offset " + std::to_string(p.offset) + ", " + Plural(p.length, "byte");
    // Offset and length are signed and may be negative. Such a record gets neither bytes nor
    // points, and the loop goes on so that the remaining records are still listed.
    if (p.offset < 0 || p.length < 0) {
      s += ": negative, the definition cannot match\n";
      continue;
    }
    if (!p.bytes.empty()) s += ": " + ShownPattern(p.bytes);
    s += p.held ? "  +" + std::to_string(p.points) + "\n" : "  (does not hold)\n";
  }
  for (const StringTrace& r : why.strings) {
    s += indent + "string " + ShownString(r.bytes);
    if (r.found) {
      s += " found at offset " + std::to_string(r.offset) + "  +" + std::to_string(r.points) + "\n";
    } else {
      // After a failed load the search says nothing about the contents, so the line must not claim
      // that the string is absent.
      s += why.load_failed ? "  (contents could not be read)\n" : "  (not found)\n";
    }
  }
  if (why.rejected) s += indent + "a record with a negative length: the definition cannot match\n";
  // The total is taken from the trace, not added up from the lines above.
  s += indent + "= " + Plural(why.points, "point") + "\n";
  return s;
}

void WriteExplain(const Trace& why, JsonSink* out) {
  if (!why.layer.empty()) return out->Null();  // no records: the record's "why" says it
  out->BeginObject();
  out->Key("patterns");
  out->BeginArray();
  // Negative offsets and lengths get no special wording here: each pattern has the same six keys,
  // with the numbers as they are.
  for (const PatternTrace& p : why.patterns) {
    out->BeginObject();
    out->Key("offset");
    out->Int(p.offset);
    out->Key("length");
    out->Int(p.length);
    out->Key("hex");
    // The empty separator runs the digits together, two for each byte.
    out->String(text::Hex(p.bytes, ""));
    out->Key("text");
    out->String(text::Escape(p.bytes));
    out->Key("held");
    out->Bool(p.held);
    out->Key("points");
    out->Int(p.points);
    out->EndObject();
  }
  out->EndArray();
  out->Key("strings");
  out->BeginArray();
  for (const StringTrace& r : why.strings) {
    out->BeginObject();
    out->Key("hex");
    out->String(text::Hex(r.bytes, ""));
    out->Key("text");
    out->String(text::Escape(r.bytes));
    out->Key("found");
    out->Bool(r.found);
    out->Key("points");
    out->Int(r.points);
    // The key is left out when the string was not found, because 0 is a real offset and could not
    // stand for "nowhere".
    if (r.found) {
      out->Key("offset");
      out->Uint(r.offset);
    }
    out->EndObject();
  }
  out->EndArray();
  out->Key("pattern_points");
  out->Int(why.pattern_points);
  out->Key("points");
  out->Int(why.points);
  out->EndObject();
}

namespace {

// A `before` of "^" marks the start: token "x" gives `start, "x"`. With "a" before it the result
// is `"a" "x"`, and with nothing before it just `"x"`.
std::string Feature(const Candidate::TextFeature& f) {
  std::string s = "\"" + text::Escape(f.token) + "\"";
  if (f.before == "^") return "start, " + s;
  return f.before.empty() ? s : "\"" + text::Escape(f.before) + "\" " + s;
}

}  // namespace

std::string TextExplainLines(const Candidate& c, const std::string& indent) {
  std::string s;
  char num[32];
  // A negative confidence means that none was given. 0 is still a number and prints as "0.000".
  if (c.confidence >= 0) {
    std::snprintf(num, sizeof num, "%.3f", c.confidence);
    s += indent + "text layer, confidence " + num;
  } else {
    s += indent + "text layer, by structure";
  }
  if (!c.text_model_format.empty())
    s += "; model's first format " + std::string(c.text_model_format);
  s += "\n";
  for (const Candidate::TextFeature& f : c.text_features) {
    // The plus flag prints the sign of positive weights too: 0.25 becomes "+0.250" and -1.5
    // becomes "-1.500".
    std::snprintf(num, sizeof num, "%+.3f", f.weight);
    s += indent + "  feature " + Feature(f) + " " + num + "\n";
  }
  return s;
}

void WriteTextExplain(const Candidate& c, JsonSink* out) {
  out->BeginObject();
  out->Key("confidence");
  WriteConfidence(c, out);
  if (!c.text_model_format.empty()) {
    out->Key("model");
    out->BeginObject();
    out->Key("format");
    out->String(c.text_model_format);
    out->Key("features");
    out->BeginArray();
    for (const Candidate::TextFeature& f : c.text_features) {
      out->BeginObject();
      out->Key("token");
      out->String(text::Escape(f.token));
      out->Key("before");
      // null says that the token has no predecessor. The start mark "^" is written as it is, not
      // as the word "start" that the text lines use.
      if (f.before.empty()) {
        out->Null();
      } else {
        out->String(text::Escape(f.before));
      }
      out->Key("weight");
      // Three decimals, as in the text lines: 1.23456 becomes 1234.56, then 1235, then 1.235.
      out->Double(std::round(f.weight * 1000.0) / 1000.0);
      out->EndObject();
    }
    out->EndArray();
    out->EndObject();
  }
  out->EndObject();
}

void WriteConfidence(const Candidate& c, JsonSink* out) {
  // Both tests are needed: a candidate of another basis gets null whatever number it holds, and a
  // text one gets null when its number is negative.
  if (c.basis != Candidate::Basis::kText || c.confidence < 0) return out->Null();
  // Four decimals, one more than the text lines show: 0.98764 is written as 0.9876.
  out->Double(std::round(c.confidence * 10000.0) / 10000.0);
}

}  // namespace sorn::cli
