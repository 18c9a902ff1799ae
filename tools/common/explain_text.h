// --explain, as text lines and as JSON: every pattern with its offset and
// length, every string with where it was found, and the points of each.
#ifndef SORN_TOOLS_COMMON_EXPLAIN_TEXT_H_
#define SORN_TOOLS_COMMON_EXPLAIN_TEXT_H_

#include <string>

#include "json_writer.h"
#include "sorn/identifier.h"
#include "sorn/trace.h"

namespace sorn::cli {

// Lines, each starting with `indent` and ending with a newline; for a
// candidate of no definition, its one sentence (Trace::layer).
std::string ExplainLines(const Trace& why, const std::string& indent);

// The candidate's "explain" in a record: null for a candidate of no
// definition, whose sentence the record gives under "why" (Trace::layer).
void WriteExplain(const Trace& why, JsonSink* out);

// A text layer candidate's: how sure it is and, when the learned model
// ran, its first format and the features that decided.
std::string TextExplainLines(const Candidate& c, const std::string& indent);
void WriteTextExplain(const Candidate& c, JsonSink* out);

// The candidate's "confidence": a number, or null where none is given.
void WriteConfidence(const Candidate& c, JsonSink* out);

}  // namespace sorn::cli

#endif  // SORN_TOOLS_COMMON_EXPLAIN_TEXT_H_
