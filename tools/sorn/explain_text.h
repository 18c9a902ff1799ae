// --explain, as text lines and as JSON: every pattern with its offset and
// length, every string with where it was found, and the points of each.
#ifndef SORN_TOOLS_SORN_EXPLAIN_TEXT_H_
#define SORN_TOOLS_SORN_EXPLAIN_TEXT_H_

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/explain.h"

namespace sorn::cli {

// Lines, each starting with `indent` and ending with a newline.
std::string ExplainLines(const Explanation& why, uint64_t file_size, const std::string& indent);

nlohmann::ordered_json ExplainJson(const Explanation& why, uint64_t file_size);

// Bytes as upper-case hex pairs separated by blanks.
std::string Hex(ByteView bytes, const char* separator = " ");

}  // namespace sorn::cli

#endif  // SORN_TOOLS_SORN_EXPLAIN_TEXT_H_
