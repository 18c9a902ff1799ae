// --explain, as text lines and as JSON: every pattern with its offset and
// length, every string with where it was found, and the points of each.
#ifndef SORN_TOOLS_COMMON_EXPLAIN_TEXT_H_
#define SORN_TOOLS_COMMON_EXPLAIN_TEXT_H_

#include <nlohmann/json.hpp>
#include <string>

#include "sorn/identifier.h"
#include "sorn/trace.h"

namespace sorn::cli {

// Lines, each starting with `indent` and ending with a newline; for a
// candidate of no definition, its one sentence (Trace::layer).
std::string ExplainLines(const Trace& why, const std::string& indent);

// null for a candidate of no definition, whose sentence the record gives
// under "why" (Trace::layer).
nlohmann::ordered_json ExplainJson(const Trace& why);

// A text layer candidate's: how sure it is and, when the learned model
// ran, its first format and the features that decided.
std::string TextExplainLines(const Candidate& c, const std::string& indent);
nlohmann::ordered_json TextExplainJson(const Candidate& c);

// The candidate's "confidence": a number, or null where none is given.
nlohmann::ordered_json ConfidenceJson(const Candidate& c);

}  // namespace sorn::cli

#endif  // SORN_TOOLS_COMMON_EXPLAIN_TEXT_H_
