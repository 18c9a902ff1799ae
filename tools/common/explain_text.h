// --explain, as text lines and as JSON: every pattern with its offset and
// length, every string with where it was found, and the points of each.
#ifndef SORN_TOOLS_COMMON_EXPLAIN_TEXT_H_
#define SORN_TOOLS_COMMON_EXPLAIN_TEXT_H_

#include <nlohmann/json.hpp>
#include <string>

#include "sorn/identifier.h"
#include "sorn/trace.h"

namespace sorn::cli {

// Lines, each starting with `indent` and ending with a newline.
std::string ExplainLines(const Trace& why, const std::string& indent);

nlohmann::ordered_json ExplainJson(const Trace& why);

// Why a candidate that rests on no definition leads, in one sentence: for
// the text layer's, what it checked and by what it settled; for empty
// contents, that there are no bytes. Empty for a candidate of the pack.
std::string LayerWhy(const Candidate& c, const Result& r);

}  // namespace sorn::cli

#endif  // SORN_TOOLS_COMMON_EXPLAIN_TEXT_H_
