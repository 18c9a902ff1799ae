#include "explain_text.h"

#include <cmath>
#include <cstdio>

#include "text/text_codec.h"

namespace sorn::cli {
namespace {

// Bytes shown in a line before the rest is summed up.
constexpr size_t kShownBytes = 48;

std::string Plural(int64_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// Pattern bytes: hex, then as text.
std::string ShownPattern(ByteView bytes) {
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
      s += why.load_failed ? "  (contents could not be read)\n" : "  (not found)\n";
    }
  }
  if (why.rejected) s += indent + "a record with a negative length: the definition cannot match\n";
  s += indent + "= " + Plural(why.points, "point") + "\n";
  return s;
}

nlohmann::ordered_json ExplainJson(const Trace& why) {
  if (!why.layer.empty()) return nullptr;  // no records: the record's "why" says it
  nlohmann::ordered_json patterns = nlohmann::ordered_json::array();
  for (const PatternTrace& p : why.patterns) {
    patterns.push_back({{"offset", p.offset},
                        {"length", p.length},
                        {"hex", text::Hex(p.bytes, "")},
                        {"text", text::Escape(p.bytes)},
                        {"held", p.held},
                        {"points", p.points}});
  }
  nlohmann::ordered_json strings = nlohmann::ordered_json::array();
  for (const StringTrace& r : why.strings) {
    nlohmann::ordered_json j = {{"hex", text::Hex(r.bytes, "")},
                                {"text", text::Escape(r.bytes)},
                                {"found", r.found},
                                {"points", r.points}};
    if (r.found) j["offset"] = r.offset;
    strings.push_back(std::move(j));
  }
  return {{"patterns", std::move(patterns)},
          {"strings", std::move(strings)},
          {"pattern_points", why.pattern_points},
          {"points", why.points}};
}

namespace {

std::string Feature(const Candidate::TextFeature& f) {
  std::string s = "\"" + text::Escape(f.token) + "\"";
  if (f.before == "^") return "start, " + s;
  return f.before.empty() ? s : "\"" + text::Escape(f.before) + "\" " + s;
}

}  // namespace

std::string TextExplainLines(const Candidate& c, const std::string& indent) {
  std::string s;
  char num[32];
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
    std::snprintf(num, sizeof num, "%+.3f", f.weight);
    s += indent + "  feature " + Feature(f) + " " + num + "\n";
  }
  return s;
}

nlohmann::ordered_json TextExplainJson(const Candidate& c) {
  nlohmann::ordered_json j = {{"confidence", ConfidenceJson(c)}};
  if (!c.text_model_format.empty()) {
    nlohmann::ordered_json features = nlohmann::ordered_json::array();
    for (const Candidate::TextFeature& f : c.text_features) {
      features.push_back(
          {{"token", text::Escape(f.token)},
           {"before", f.before.empty() ? nlohmann::ordered_json(nullptr)
                                       : nlohmann::ordered_json(text::Escape(f.before))},
           {"weight", std::round(f.weight * 1000.0) / 1000.0}});
    }
    j["model"] = {{"format", std::string(c.text_model_format)}, {"features", std::move(features)}};
  }
  return j;
}

nlohmann::ordered_json ConfidenceJson(const Candidate& c) {
  if (c.basis != Candidate::Basis::kText || c.confidence < 0) return nullptr;
  return std::round(c.confidence * 10000.0) / 10000.0;
}

}  // namespace sorn::cli
