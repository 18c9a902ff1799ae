// Replacing an output file only by a complete new one.
#ifndef SORN_TOOLS_SORN_PACK_ATOMIC_FILE_H_
#define SORN_TOOLS_SORN_PACK_ATOMIC_FILE_H_

#include <string>
#include <string_view>

namespace sorn::packtool {

// Writes `bytes` to a temporary file in the folder of `path`, then renames
// it over `path`. On failure returns false with `*error` set, removes the
// temporary file, and leaves any existing `path` as it was.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error);

// The whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string* bytes);

}  // namespace sorn::packtool

#endif  // SORN_TOOLS_SORN_PACK_ATOMIC_FILE_H_
