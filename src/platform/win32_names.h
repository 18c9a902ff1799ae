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
// "\\?\UNC\" for a share), which is not cut at MAX_PATH. So is a name
// whose last part the system would otherwise change or take for a device:
// one ending in a dot or a space, or a reserved device name (a device is
// opened by its plain name, "\\\\.\\NUL"). So the name
// reaches the file that it spells, as a folder lists it. False when `name`
// is not UTF-8.
bool WideName(std::string_view name, std::wstring* wide);

// The device that the last part of `name` names, or "": a reserved device
// name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, CONIN$, CONOUT$,
// with any extension and trailing dots and spaces, in any letter case)
// names the device in any folder unless the name is in its "\\?\" form.
// The device is given in upper case ("NUL").
std::string ReservedDeviceName(std::string_view name);

// UTF-8 of wide text; a lone surrogate becomes U+FFFD.
std::string Utf8Of(std::wstring_view wide);

// Below this many characters a name needs no "\\?\" form (CreateDirectory's
// own limit is MAX_PATH less 12, the room of an 8.3 name).
inline constexpr size_t kLongName = 248;

}  // namespace sorn::platform

#endif  // SORN_PLATFORM_WIN32_NAMES_H_
