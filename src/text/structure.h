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
// Markdown that opens with YAML front matter between "---" lines: what
// follows the block is Markdown, or text that is no further YAML document.
const TextFormat* FrontMatter(const std::vector<std::string_view>& lines, bool cut);
// uuencode, Intel HEX, S-records, hex dumps, Base64. `cut`: the last line
// may end early.
const TextFormat* DataEncoding(const std::vector<std::string_view>& lines, bool cut);
// A script by the interpreter of its "#!" line (the text's first line).
const TextFormat* Shebang(std::string_view first);
// Make against shell: the lines at the top level (not a rule's recipe,
// which is shell run by make, nor the lines a backslash carries on) that
// only one of the two can hold. Make's: rules with a tab-indented recipe,
// special targets (".PHONY:") and pattern rules, assignments with an
// operator shell has not (":=", "?=", "+=", "!=", " = " with a blank before
// it), directives ("include", "ifeq", "define"...) and make's functions
// ("$(call ", "$(wildcard "...) and variables ("$(CC)"). Shell's: "then", "fi", "do", "done",
// "esac", "if [", "case ... in", "for NAME in", functions ("name() {",
// "function name"), commands that make cannot have at its top level
// ("echo", "local", "set -e"...) and "$NAME" without braces or parentheses.
struct MakeShell {
  int make = 0;         // lines only make can hold
  int assignments = 0;  // "NAME = value": make's or a configuration file's
  int shell = 0;        // lines only shell can hold
  // Which of the two the lines show, and none of the other's.
  bool Make() const { return make >= 1 && make + assignments >= 2 && shell == 0; }
  bool Shell() const { return shell >= 2 && make == 0; }
};
MakeShell MakeAgainstShell(const std::vector<std::string_view>& lines);
// CMake and Makefiles (a Makefile by its rules, or a fragment by make's
// own lines alone: `make_shell`).
const TextFormat* BuildFiles(const Scan& scan, const MakeShell& make_shell);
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
