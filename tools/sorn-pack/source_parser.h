// The readable definitions format (docs/definitions.md): TOML source files,
// one [[def]] table per definition, compiled into writer input.
#ifndef SORN_TOOLS_SORN_PACK_SOURCE_PARSER_H_
#define SORN_TOOLS_SORN_PACK_SOURCE_PARSER_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.h"
#include "pack/pack_writer.h"

namespace sorn::packtool {

struct SourceDefinition {
  DefinitionSource def;
  Location where;  // the [[def]] header
};

struct Sources {
  std::vector<SourceDefinition> definitions;
  // [pack] count: the header count to write in place of the number of
  // definitions (dump writes it for packs whose count disagrees).
  std::optional<int32_t> declared_count;
};

// Parses one source text, appending its definitions in order. Every problem
// goes to `diags` with its file, line and column; parsing goes on past
// errors so that one run reports as many as it can.
void ParseSource(std::string_view text, const std::string& file_name, Sources* out,
                 Diagnostics* diags);

// Reads and parses the given files in order; a folder stands for its
// *.toml files in name order.
void ParseSourcePaths(const std::vector<std::string>& paths, Sources* out, Diagnostics* diags);

// The files that ParseSourcePaths reads, in order; unreadable paths are
// reported to `diags`.
std::vector<std::string> ExpandSourcePaths(const std::vector<std::string>& paths,
                                           Diagnostics* diags);

// Hex digit pairs, blanks allowed between pairs. On failure returns false,
// with the index into `hex` of the offending character and a message.
bool ParseHex(std::string_view hex, std::string* bytes, size_t* error_at, std::string* message);

}  // namespace sorn::packtool

#endif  // SORN_TOOLS_SORN_PACK_SOURCE_PARSER_H_
