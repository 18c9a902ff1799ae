// The files sorn-pack reads and writes. Inputs are opened as the library
// opens files (never blocking on a pipe) and must be regular files; a pack
// is read no further than its definitions area reaches. An output replaces
// a regular file only, and only by a complete new one.
#ifndef SORN_TOOLS_SORN_PACK_ATOMIC_FILE_H_
#define SORN_TOOLS_SORN_PACK_ATOMIC_FILE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace sorn::packtool {

// The most bytes a source file (TOML) may have.
inline constexpr uint64_t kMaxSourceBytes = uint64_t{64} << 20;

// Writes `bytes` to a temporary file in the folder of the file that `path`
// names (following symbolic links to it), then renames it over that file,
// which keeps its mode and, where allowed, its owner. Refuses a `path` that
// names anything but a regular file or nothing. On failure returns false
// with `*error` set ("PATH: reason"), removes the temporary file, and leaves
// what `path` names as it was.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error);

// A pack's bytes: the header and the definitions area it declares, nothing
// after (those bytes are never read). False with `*error` set ("PATH:
// reason") for anything that cannot be opened or is not a regular file.
// `*file_size`, when given, is the whole file's size.
bool ReadPackFile(const std::string& path, std::string* bytes, std::string* error,
                  uint64_t* file_size = nullptr);

// A source file whole, at most kMaxSourceBytes. False with `*error` set.
bool ReadSourceFile(const std::string& path, std::string* bytes, std::string* error);

// Writes `bytes` to standard output; false with `*error` set when the
// output cannot take them (a full disk, a closed pipe).
bool WriteStandardOutput(std::string_view bytes, std::string* error);

}  // namespace sorn::packtool

#endif  // SORN_TOOLS_SORN_PACK_ATOMIC_FILE_H_
