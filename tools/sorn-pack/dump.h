// `sorn-pack dump`: a pack as readable definitions, read exactly as the
// library reads it. Building the text again gives back the same bytes for
// every pack that `build` wrote, and for any other pack one that the library
// reads the same way.
#ifndef SORN_TOOLS_SORN_PACK_DUMP_H_
#define SORN_TOOLS_SORN_PACK_DUMP_H_

#include <ostream>
#include <string>
#include <string_view>

#include "pack/bytes.h"
#include "pack/definitions.h"

namespace sorn::packtool {

// The readable text of the definitions; `origin` names the pack in the
// opening comment.
std::string DumpDefinitions(const DefinitionSet& set, std::string_view origin);

// A TOML string literal holding `readable` (text in the codec's readable
// form) exactly.
std::string TomlString(std::string_view readable);

// Dumps the pack at `path` to `output` (written atomically), or to `out`
// when `output` is empty. Exit status 0, or 2 when a file cannot be read or
// written.
int RunDump(const std::string& path, const std::string& output, std::ostream& out,
            std::ostream& err);

}  // namespace sorn::packtool

#endif  // SORN_TOOLS_SORN_PACK_DUMP_H_
