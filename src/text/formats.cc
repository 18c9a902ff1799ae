/*
 * Maps a text format's id to its PRONOM identifiers and builds the format of plain text from its
 * encoding. Both answers come from constant tables and string literals, so no state is kept
 * between calls and the views handed out stay valid for the whole run. The two functions meet in
 * the id: what PlainText returns can be passed to FormatPuids, so UTF-16LE text gives "text-utf16"
 * and from there "x-fmt/111".
 */
#include "text/formats.h"

#include <utility>

namespace sorn::text {
namespace {

// The text formats' PRONOM identifiers, one format a line; a format PRONOM
// has no entry for is absent. scripts/crosswalk-puid reads these lines and
// checks each identifier against the registry (defs/pronom/formats.tsv).
constexpr std::pair<std::string_view, std::string_view> kFormatPuids[] = {
    // puid-table-begin
    {"text-8bit", "x-fmt/111"},
    {"text-ascii", "x-fmt/111"},
    {"text-c", "fmt/1768"},
    {"text-cpp", "fmt/1769"},
    {"text-css", "x-fmt/224"},
    {"text-csv", "x-fmt/18"},
    {"text-dtd", "x-fmt/315"},
    {"text-geojson", "fmt/1367"},
    {"text-gpx", "fmt/243 fmt/1134"},
    {"text-html", "fmt/96"},
    {"text-icalendar", "fmt/388"},
    {"text-ini", "x-fmt/421"},
    {"text-java", "x-fmt/422"},
    {"text-javascript", "x-fmt/423"},
    {"text-json", "fmt/817"},
    {"text-kml", "fmt/244"},
    {"text-latex", "fmt/280 fmt/281"},
    {"text-mail", "fmt/278"},
    {"text-markdown", "fmt/1149"},
    {"text-mbox", "fmt/720"},
    {"text-node-script", "x-fmt/423"},
    {"text-opml", "fmt/1882 fmt/1883"},
    {"text-perl", "fmt/870"},
    {"text-perl-script", "fmt/870"},
    {"text-php", "x-fmt/169"},
    {"text-php-script", "x-fmt/169"},
    {"text-plain", "x-fmt/111"},
    {"text-plist", "fmt/979"},
    {"text-postscript", "x-fmt/91 x-fmt/406 x-fmt/407 x-fmt/408 fmt/501"},
    {"text-python", "fmt/938"},
    {"text-python-script", "fmt/938"},
    {"text-rst", "fmt/1565"},
    {"text-sql", "fmt/206"},
    {"text-srt", "fmt/1218"},
    {"text-svg", "fmt/91 fmt/92"},
    {"text-tsv", "x-fmt/13"},
    {"text-typescript", "fmt/1652"},
    {"text-utf16", "x-fmt/111"},
    {"text-utf32", "x-fmt/111"},
    {"text-utf8", "x-fmt/111"},
    {"text-uuencode", "fmt/1102"},
    {"text-vcard", "fmt/395"},
    {"text-webvtt", "fmt/1454"},
    {"text-xhtml", "fmt/102 fmt/103"},
    {"text-xml", "fmt/101 fmt/1776"},
    {"text-xsd", "x-fmt/280"},
    {"text-xsl", "x-fmt/281"},
    {"text-xslt", "x-fmt/281"},
    {"text-xspf", "fmt/1613"},
    {"text-yaml", "fmt/818"},
    // puid-table-end
};

}  // namespace

// Scans from the top and compares whole ids, letter case included, so a second row with the same
// id would never be reached.
std::string_view FormatPuids(std::string_view id) {
  for (const auto& [format, puids] : kFormatPuids) {
    if (format == id) return puids;
  }
  // Having no row is an ordinary answer: "text-ebcdic", which PlainText can return, ends here with
  // an empty view.
  return {};
}

TextFormat PlainText(Encoding encoding) {
  std::string_view id = "text-8bit";
  switch (encoding) {
    case Encoding::kAscii:
      id = "text-ascii";
      break;
    case Encoding::kUtf8:
      id = "text-utf8";
      break;
    // The id drops the byte order; the type keeps it, as "UTF-16LE text" or "UTF-16BE text".
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be:
      id = "text-utf16";
      break;
    case Encoding::kUtf32Le:
    case Encoding::kUtf32Be:
      id = "text-utf32";
      break;
    case Encoding::kEbcdic:
      id = "text-ebcdic";
      break;
    // These keep the starting "text-8bit". They are listed instead of a default label so that a
    // compiler can warn when Encoding gains a value.
    case Encoding::kBinary:
    case Encoding::kIso8859:
    case Encoding::kWindows1252:
      break;
  }
  // EncodingTextType gives "" for kBinary, so the ISO-8859 name is borrowed to keep the type from
  // being blank.
  const std::string_view type = encoding == Encoding::kBinary ? EncodingTextType(Encoding::kIso8859)
                                                              : EncodingTextType(encoding);
  return {id, type, "TXT", "text/plain"};
}

}  // namespace sorn::text
