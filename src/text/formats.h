// The text formats the text layer names, and the tables its tests read:
// the roots of XML vocabularies, the words of programming languages, the
// interpreters of "#!" lines.
#ifndef SORN_TEXT_FORMATS_H_
#define SORN_TEXT_FORMATS_H_

#include <array>
#include <string_view>

#include "text/encoding.h"

namespace sorn {

// A text format: the fields a candidate shows, and its stable identifier
// ("text-json"), which never changes meaning.
struct TextFormat {
  // The key that FormatPuids matches exactly: an id changed here but not in its table loses its
  // PRONOM identifiers without a compile error. Table rows may share an id, as "sh" and "dash"
  // share "text-sh-script".
  std::string_view id;
  std::string_view type;
  // Upper case, without dots, and separated by "/" when there are several. It may be empty, as in
  // kDeb822 and kScript, so a caller that splits it must allow for none.
  std::string_view ext;
  // Not a key: "text/plain" serves INI, Base64 and hex dumps alike, so a format cannot be found
  // back from its MIME type.
  std::string_view mime;
};

namespace text {

// --- the formats the layer can name -------------------------------------------
//
// The model's table shows the formats that are also here with these fields:
// scripts/text_corpus_labels.py reads every {"text-...", type, extensions,
// MIME} of this file, so each stays one literal of four strings.

inline constexpr TextFormat kJson{"text-json", "JSON data", "JSON", "application/json"};
// Kept apart from kJson because several JSON values, one a line, are not one JSON document.
// FormatPuids has no row for this id and gives an empty view.
inline constexpr TextFormat kJsonLines{"text-jsonl", "JSON Lines data", "JSONL/NDJSON",
                                       "application/jsonl"};
// GeoJSON is also well-formed JSON, so kJson fits the same text; the narrower format has to be
// tested first to be named at all.
inline constexpr TextFormat kGeoJson{"text-geojson", "GeoJSON data", "GEOJSON/JSON",
                                     "application/geo+json"};
inline constexpr TextFormat kCsv{"text-csv", "CSV text", "CSV", "text/csv"};
inline constexpr TextFormat kTsv{"text-tsv", "TSV text", "TSV/TAB", "text/tab-separated-values"};
inline constexpr TextFormat kXml{"text-xml", "XML document", "XML", "application/xml"};
inline constexpr TextFormat kHtml{"text-html", "HTML document", "HTML/HTM", "text/html"};
// Must stand above kXmlRoots: the "html" row there copies it, and a constexpr initializer needs
// the value already defined.
inline constexpr TextFormat kXhtml{"text-xhtml", "XHTML document", "XHTML/HTML",
                                   "application/xhtml+xml"};
inline constexpr TextFormat kPem{"text-pem", "PEM-encoded data", "PEM", "application/x-pem-file"};
inline constexpr TextFormat kMail{"text-mail", "RFC 822 mail message", "EML/MSG", "message/rfc822"};
// An mbox opens each message with a "From " line, without the colon of a mail header's "From:",
// which tells it from a single kMail message.
inline constexpr TextFormat kMbox{"text-mbox", "mbox mailbox", "MBOX", "application/mbox"};
inline constexpr TextFormat kVcard{"text-vcard", "vCard contact", "VCF/VCARD", "text/vcard"};
inline constexpr TextFormat kIcal{"text-icalendar", "iCalendar data", "ICS/IFB", "text/calendar"};
inline constexpr TextFormat kSrt{"text-srt", "SubRip subtitles", "SRT", "application/x-subrip"};
// The id does not follow the constant's name: look up "text-webvtt", just as kIcal is
// "text-icalendar" and kUu is "text-uuencode".
inline constexpr TextFormat kVtt{"text-webvtt", "WebVTT subtitles", "VTT", "text/vtt"};
inline constexpr TextFormat kAss{"text-ass", "SubStation Alpha subtitles", "ASS/SSA", "text/x-ssa"};
inline constexpr TextFormat kDiff{"text-diff", "unified diff", "DIFF/PATCH", "text/x-diff"};
inline constexpr TextFormat kIhex{"text-ihex", "Intel HEX data", "HEX/IHX", "text/x-hex"};
// S19, S28 and S37 stand for the record types of 16-, 24- and 32-bit addresses: one format in
// three address widths.
inline constexpr TextFormat kSrec{"text-srec", "Motorola S-record data", "SREC/S19/S28/S37/MOT",
                                  "text/x-srecord"};
inline constexpr TextFormat kUu{"text-uuencode", "uuencoded data", "UUE/UU", "text/x-uuencode"};
// PEM also holds Base64 lines, between its BEGIN and END lines, so text with that frame fits kPem
// better.
inline constexpr TextFormat kBase64{"text-base64", "Base64-encoded data", "B64/BASE64",
                                    "text/plain"};
// Shares the extension HEX with kIhex, so the extension alone cannot tell a dump for reading from
// Intel HEX records.
inline constexpr TextFormat kHexDump{"text-hexdump", "hex dump", "HEX/TXT", "text/plain"};
inline constexpr TextFormat kLatex{"text-latex", "LaTeX document", "TEX/LTX/STY/CLS/DTX",
                                   "text/x-tex"};
// The "1" is a manual section used as an extension, as in "ls.1", so extensions here are not
// always letters.
inline constexpr TextFormat kTroff{"text-troff", "troff document", "MAN/ROFF/1/ME/MS",
                                   "text/troff"};
inline constexpr TextFormat kRst{"text-rst", "reStructuredText document", "RST/REST", "text/x-rst"};
inline constexpr TextFormat kMarkdown{"text-markdown", "Markdown document", "MD/MARKDOWN",
                                      "text/markdown"};
inline constexpr TextFormat kYaml{"text-yaml", "YAML document", "YAML/YML", "application/yaml"};
// TOML and INI share "[section]" headers and "key = value" lines, so a simple file can fit both
// formats.
inline constexpr TextFormat kToml{"text-toml", "TOML document", "TOML", "application/toml"};
inline constexpr TextFormat kIni{"text-ini", "INI configuration", "INI/CFG/CONF", "text/plain"};
inline constexpr TextFormat kMakefile{"text-makefile", "Makefile", "MK/MAK", "text/x-makefile"};
// TXT is listed because CMake's own project file is called CMakeLists.txt.
inline constexpr TextFormat kCmake{"text-cmake", "CMake script", "CMAKE/TXT", "text/x-cmake"};
// FormatPuids answers this one id with five identifiers, so a caller must split at the blanks and
// not take the result as a single identifier.
inline constexpr TextFormat kPostScript{"text-postscript", "PostScript document", "PS/EPS",
                                        "application/postscript"};
inline constexpr TextFormat kDeb822{"text-deb822", "Debian control data", "", "text/plain"};

struct XmlRoot {
  // The qualified name with its prefix: "xs:schema" is the key, and a bare "schema" does not
  // match. "fictionbook" is in lower case although the format spells its root "FictionBook", so a
  // name must be lowered before an exact comparison.
  std::string_view element;
  TextFormat format;
};
// The size is written out: one row too many fails to compile, but one too few leaves an empty
// element and format at the end without an error. Change the 13 together with the rows.
inline constexpr std::array<XmlRoot, 13> kXmlRoots = {{
    {"svg", {"text-svg", "Scalable Vector Graphics image", "SVG", "image/svg+xml"}},
    {"rss", {"text-rss", "RSS feed", "RSS", "application/rss+xml"}},
    {"feed", {"text-atom", "Atom feed", "ATOM/XML", "application/atom+xml"}},
    {"kml",
     {"text-kml", "Keyhole Markup Language geodata", "KML",
      "application/vnd.google-earth.kml+xml"}},
    {"plist", {"text-plist", "Apple XML property list", "PLIST", "application/x-plist"}},
    {"gpx", {"text-gpx", "GPS Exchange Format track", "GPX", "application/gpx+xml"}},
    {"opml", {"text-opml", "Outline Processor Markup Language document", "OPML", "text/x-opml"}},
    {"xsl:stylesheet",
     {"text-xsl", "XSL Transformations style sheet", "XSL/XSLT", "application/xslt+xml"}},
    {"xs:schema", {"text-xsd", "XML Schema definition", "XSD", "application/xml"}},
    {"tt",
     {"text-ttml", "Timed Text Markup Language subtitles", "TTML/DFXP", "application/ttml+xml"}},
    {"playlist",
     {"text-xspf", "XML Shareable Playlist Format playlist", "XSPF", "application/xspf+xml"}},
    {"fictionbook", {"text-fb2", "FictionBook e-book", "FB2", "application/x-fictionbook+xml"}},
    {"html", kXhtml},
}};

// Source code and scripts, told by the words and marks their text holds.
struct Language {
  TextFormat format;
  // Rows with fewer than 12 marks are padded with empty views, and Contains finds an empty view in
  // any text. A count must skip them: Java lists 10 marks and would otherwise start with 2 points.
  // Case and blanks are part of a mark, so "let " is not found in "letter".
  std::array<std::string_view, 12> marks;  // each found adds one
};
// Languages share marks, so one hit proves little and the counts have to be compared. "#include
// <vector>" followed by "std::vector<int> v;" scores 1 for C ("#include <") and 3 for C++
// ("std::", "#include <" and "::"). Marks may also overlap inside a row, as there, or as "pub fn "
// and "fn " do for Rust. Adding a mark to one row therefore shifts its balance against its
// neighbours.
inline constexpr std::array<Language, 14> kLanguages = {{
    {{"text-c", "C source", "C/H", "text/x-c"},
     {"#include <", "#include \"", "#define ", "int main(", "printf(", "sizeof(", "typedef ",
      "static ", "NULL", "/* ", "#ifndef ", "#endif"}},
    {{"text-cpp", "C++ source", "CPP/CC/CXX/HPP/HH/H", "text/x-c++"},
     {"std::", "#include <", "namespace ", "template <", "template<",
      "public:", "private:", "nullptr", "class ", "::", "#ifndef ", "#endif"}},
    {{"text-java", "Java source", "JAVA", "text/x-java"},
     {"public class ", "import java.", "package ", "System.out.", "@Override", "private ",
      "public static void main", "extends ", "implements ", "new "}},
    {{"text-go", "Go source", "GO", "text/x-go"},
     {"package main", "func ", "import (", ":= ", "fmt.", "go func", "chan ", "defer ",
      "interface {", "struct {"}},
    {{"text-rust", "Rust source", "RS", "text/x-rust"},
     {"fn ", "let mut ", "use std::", "impl ", "pub fn ", "println!", "-> ", "match ", "Some(",
      "&self"}},
    {{"text-python", "Python source", "PY/PYI", "text/x-python"},
     {"def ", "import ", "from ", "self.", "elif ", "__name__", "print(", "    return ", "lambda ",
      "None", "\"\"\"", "__init__"}},
    {{"text-javascript", "JavaScript source", "JS/MJS/CJS", "text/javascript"},
     {
         "function ",
         "const ",
         "let ",
         "=> ",
         "require(",
         "module.exports",
         "console.log",
         "document.",
         "export ",
         "===",
     }},
    {{"text-typescript", "TypeScript source", "TS/MTS", "text/x-typescript"},
     {": string;", ": number;", "interface ", "import type", ": boolean;", "export ", "const ",
      "=> ", "readonly ", "): void"}},
    {{"text-ruby", "Ruby source", "RB", "text/x-ruby"},
     {"def ", "\nend", "require '", "puts ", "module ", "attr_accessor", ".each do", "elsif ",
      "attr_reader", "unless ", "require_relative ", "frozen_string_literal"}},
    {{"text-perl", "Perl source", "PL/PM", "text/x-perl"},
     {"use strict", "my $", "sub ", "=~", "use warnings", "$_", "foreach my", "print \"", "@ARGV",
      "local $", "our $VERSION", "=head1 "}},
    {{"text-shell", "Shell script", "SH/BASH", "text/x-shellscript"},
     {"if [", "; then", "\nfi", "esac", "; do", "\ndone", "echo ", "export ", "${", "$("}},
    {{"text-sql", "SQL script", "SQL", "application/sql"},
     {"SELECT ", " FROM ", " WHERE ", "CREATE TABLE", "INSERT INTO", "UPDATE ", "PRIMARY KEY",
      "VARCHAR", "BEGIN TRANSACTION", "DROP TABLE"}},
    {{"text-php", "PHP source", "PHP", "application/x-httpd-php"},
     {"<?php", "$this->", "function ", "echo ", "=> ", "public function", "namespace ", "->",
      "array(", "?>"}},
    {{"text-tcl", "Tcl script", "TCL", "text/x-tcl"},
     {"proc ", "package require ", "namespace eval ", "puts ", "set ", "lappend ", "uplevel ",
      "[info ", "$::", "expr {", "global ", "lindex "}},
}};

// Scripts named by the interpreter of their "#!" line.
struct Interpreter {
  // The bare program name, without folder, "env" or version: "#!/usr/bin/env python3" has to be
  // cut down to "python" to match. Compare whole names, since "sh" is also found inside "bash",
  // "zsh" and "fish".
  std::string_view name;
  TextFormat format;
};
// Script ids differ from those in kLanguages: a "#!" line for Python gives "text-python-script",
// while Python told by its marks gives "text-python". FormatPuids therefore needs a row for each
// of the two ids.
inline constexpr std::array<Interpreter, 16> kInterpreters = {{
    {"sh", {"text-sh-script", "POSIX shell script", "SH", "text/x-shellscript"}},
    {"dash", {"text-sh-script", "POSIX shell script", "SH", "text/x-shellscript"}},
    {"bash", {"text-bash-script", "Bash script", "SH/BASH", "text/x-shellscript"}},
    {"zsh", {"text-zsh-script", "Z shell script", "ZSH/SH", "text/x-shellscript"}},
    {"ksh", {"text-ksh-script", "Korn shell script", "KSH/SH", "text/x-shellscript"}},
    {"csh", {"text-csh-script", "C shell script", "CSH", "text/x-csh"}},
    {"tcsh", {"text-tcsh-script", "tcsh script", "TCSH/CSH", "text/x-csh"}},
    {"fish", {"text-fish-script", "fish shell script", "FISH", "text/x-shellscript"}},
    {"python", {"text-python-script", "Python script", "PY", "text/x-python"}},
    {"perl", {"text-perl-script", "Perl script", "PL", "text/x-perl"}},
    {"ruby", {"text-ruby-script", "Ruby script", "RB", "text/x-ruby"}},
    {"node", {"text-node-script", "Node.js script", "JS", "text/javascript"}},
    {"php", {"text-php-script", "PHP script", "PHP", "application/x-httpd-php"}},
    {"lua", {"text-lua-script", "Lua script", "LUA", "text/x-lua"}},
    {"tclsh", {"text-tcl-script", "Tcl script", "TCL", "text/x-tcl"}},
    {"awk", {"text-awk-script", "AWK script", "AWK", "text/x-awk"}},
}};
// Names no language, and its extension is empty. It has no row in FormatPuids, so its PRONOM field
// stays empty.
inline constexpr TextFormat kScript{"text-script", "script", "", "text/plain"};

// Plain text: its type names its encoding ("UTF-8 text").
TextFormat PlainText(Encoding encoding);

// PRONOM's identifiers of the text format `id` ("text-json"), blank-separated
// as in a definition's "PUID" field; empty when PRONOM has no entry for it.
std::string_view FormatPuids(std::string_view id);

}  // namespace text
}  // namespace sorn

#endif  // SORN_TEXT_FORMATS_H_
