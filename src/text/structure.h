// The tests of structure that name a text format from its lines and the
// marks found in it: markup, mail, documents, data encodings, scripts, build
// files, source code, configuration, reStructuredText, Markdown, delimited
// data. Each answers the format it finds, or nullptr.
#ifndef SORN_TEXT_STRUCTURE_H_
#define SORN_TEXT_STRUCTURE_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "text/formats.h"
#include "text/marks.h"

namespace sorn::text {

// The first `most` lines of `t`, without their line endings.
std::vector<std::string_view> Lines(std::string_view t, size_t most);

// XML, HTML and XHTML, and the XML vocabularies of kXmlRoots.
const TextFormat* Markup(std::string_view t);
// Mail and mbox: a block of headers that mail has.
const TextFormat* Mail(const std::vector<std::string_view>& lines);
// LaTeX and troff, by the marks they use most.
const TextFormat* Documents(const Scan& scan);
// Documents whose first lines are their format's own marks: vCard,
// iCalendar, subtitles, diffs.
const TextFormat* MarkedDocuments(const std::vector<std::string_view>& lines);
// PostScript: "%!" opens it, with or without the "PS-Adobe" version.
const TextFormat* PostScript(std::string_view first);
// Debian's control data (deb822): paragraphs of "Field: value" lines with
// fields of Debian's own among them.
const TextFormat* Deb822(const std::vector<std::string_view>& lines, bool cut);
// Markdown that opens with YAML front matter between "---" lines.
const TextFormat* FrontMatter(const std::vector<std::string_view>& lines);
// uuencode, Intel HEX, S-records, hex dumps, Base64. `cut`: the last line
// may end early.
const TextFormat* DataEncoding(const std::vector<std::string_view>& lines, bool cut);
// A script by the interpreter of its "#!" line (the text's first line).
const TextFormat* Shebang(std::string_view first);
// CMake and Makefiles.
const TextFormat* BuildFiles(const Scan& scan);
// Programming languages by their words (kLanguages).
const TextFormat* SourceCode(const Scan& scan);
// TOML, INI and YAML.
const TextFormat* Config(const std::vector<std::string_view>& lines, bool cut);
const TextFormat* RstText(const std::vector<std::string_view>& lines);
const TextFormat* MarkdownText(const std::vector<std::string_view>& lines);
// CSV and TSV: two rows or more of the same number of fields.
const TextFormat* Delimited(const std::vector<std::string_view>& lines, bool cut);

}  // namespace sorn::text

#endif  // SORN_TEXT_STRUCTURE_H_
