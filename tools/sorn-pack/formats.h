// `sorn-pack formats`: the table of every format that packs or sources
// define (type, extension, MIME type), e.g. for docs/formats.md.
#ifndef SORN_TOOLS_SORN_PACK_FORMATS_H_
#define SORN_TOOLS_SORN_PACK_FORMATS_H_

#include <ostream>
#include <string>
#include <vector>

#include "diagnostics.h"

namespace sorn::packtool {

struct FormatRow {
  std::string type;  // readable text (UTF-8 with the codec's escapes)
  std::string ext;
  std::string mime;
  std::string puid;  // PRONOM identifiers, blank-separated
  bool operator==(const FormatRow&) const = default;
};

// The rows of every input in order, a row that repeats an earlier one left
// out. An input is read as sources when it is a folder or ends in ".toml",
// else as a pack.
std::vector<FormatRow> CollectFormats(const std::vector<std::string>& inputs, Diagnostics* diags);

// A Markdown table, or tab-separated lines.
void PrintFormats(const std::vector<FormatRow>& rows, bool markdown, std::ostream& out);

// Exit status 0, 1 for errors in sources, 2 for an unreadable pack.
int RunFormats(const std::vector<std::string>& inputs, bool markdown, bool sorted,
               std::ostream& out, std::ostream& err);

}  // namespace sorn::packtool

#endif  // SORN_TOOLS_SORN_PACK_FORMATS_H_
