// Windows names as UTF-8 and as the wide text of the "W" calls. For the
// platform layer's UTF-8 opens and the tools' walks, lookups and messages,
// so that every wide call takes a name by the one rule below.
#ifndef SORN_PLATFORM_WIN32_NAMES_H_
#define SORN_PLATFORM_WIN32_NAMES_H_

#include <string>
#include <string_view>

namespace sorn::platform {

// The wide name of UTF-8 `name` for a "W" call: "/" and "\" alike; a name
// of kLongName characters or more is made absolute in its "\\?\" form (or
// "\\?\UNC\" for a share), which is not cut at MAX_PATH. False when `name`
// is not UTF-8.
bool WideName(std::string_view name, std::wstring* wide);

// UTF-8 of wide text; a lone surrogate becomes U+FFFD.
std::string Utf8Of(std::wstring_view wide);

// Below this many characters a name needs no "\\?\" form (CreateDirectory's
// own limit is MAX_PATH less 12, the room of an 8.3 name).
inline constexpr size_t kLongName = 248;

}  // namespace sorn::platform

#endif  // SORN_PLATFORM_WIN32_NAMES_H_
