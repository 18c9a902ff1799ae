// How a name (a path as the system gives it: any bytes but NUL) is shown.
// One rule for every text stream, standard output and standard error alike,
// so that no name can break a line, move the cursor or forge a result:
//
//   - printable UTF-8 characters stand for themselves;
//   - a backslash is written "\\" (on Windows, where it separates folders,
//     it stands for itself unless another backslash, an octal digit or an
//     escaped byte follows it);
//   - every byte of a control character (U+0000..U+001F, U+007F,
//     U+0080..U+009F), of a line or paragraph separator (U+2028, U+2029),
//     of a direction override or isolate (U+202A..U+202E, U+2066..U+2069),
//     and every byte that is not part of well-formed UTF-8, is written as a
//     backslash and three octal digits: a newline is "\012", the Latin-1
//     byte of "é" is "\351".
//
// The rule is undone by UnescapeName, so the exact bytes can always be
// recovered from what was shown.
#ifndef SORN_TOOLS_COMMON_NAMES_H_
#define SORN_TOOLS_COMMON_NAMES_H_

#include <optional>
#include <string>
#include <string_view>

namespace sorn::cli {

std::string EscapeName(std::string_view name);

// The bytes that EscapeName showed as `shown`; nullopt for a text that
// EscapeName cannot have written.
std::optional<std::string> UnescapeName(std::string_view shown);

// True when `bytes` is well-formed UTF-8 (which JSON can carry as it is).
bool IsUtf8(std::string_view bytes);

// Standard base64 (with padding), for the exact bytes of a name in JSON.
std::string Base64(std::string_view bytes);

}  // namespace sorn::cli

#endif  // SORN_TOOLS_COMMON_NAMES_H_
