// A candidate's share of the points, as the text output shows it.
#ifndef SORN_TOOLS_COMMON_SHARE_TEXT_H_
#define SORN_TOOLS_COMMON_SHARE_TEXT_H_

#include <cstdint>
#include <string>

namespace sorn::cli {

// Appends 100 * points / total as printf's "%.1f%%" writes that double
// ("0.0%" when total is not positive).
void AppendShare(int32_t points, int64_t total, std::string* out);

}  // namespace sorn::cli

#endif  // SORN_TOOLS_COMMON_SHARE_TEXT_H_
