#include "api/text_layer.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "defs/text_codec.h"

namespace sorn {
namespace {

// ASCII classes, as the "C" locale has them, without a call per byte.
constexpr bool AsciiDigit(unsigned char b) { return b >= '0' && b <= '9'; }
constexpr bool AsciiAlpha(unsigned char b) {
  return static_cast<unsigned char>((b | 0x20) - 'a') < 26;
}
constexpr bool AsciiAlnum(unsigned char b) { return AsciiDigit(b) || AsciiAlpha(b); }
constexpr bool AsciiUpper(unsigned char b) { return b >= 'A' && b <= 'Z'; }
constexpr bool AsciiSpace(unsigned char b) { return b == ' ' || (b >= '\t' && b <= '\r'); }
constexpr bool AsciiHex(unsigned char b) {
  return AsciiDigit(b) || static_cast<unsigned char>((b | 0x20) - 'a') < 6;
}

// --- the formats the layer can name -------------------------------------------

constexpr TextFormat kJson{"text-json", "JSON data", "JSON", "application/json"};
// As in the other entries: id, type name, extensions parted by slashes, MIME type. The entries are
// constants, so the tests can return pointers to them.
constexpr TextFormat kJsonLines{"text-jsonl", "JSON Lines data", "JSONL/NDJSON",
                                "application/jsonl"};
constexpr TextFormat kGeoJson{"text-geojson", "GeoJSON data", "GEOJSON/JSON",
                              "application/geo+json"};
constexpr TextFormat kCsv{"text-csv", "CSV text", "CSV", "text/csv"};
constexpr TextFormat kTsv{"text-tsv", "TSV text", "TSV/TAB", "text/tab-separated-values"};
constexpr TextFormat kXml{"text-xml", "XML document", "XML", "application/xml"};
constexpr TextFormat kHtml{"text-html", "HTML document", "HTML/HTM", "text/html"};
constexpr TextFormat kXhtml{"text-xhtml", "XHTML document", "XHTML/HTML", "application/xhtml+xml"};
constexpr TextFormat kPem{"text-pem", "PEM-encoded data", "PEM", "application/x-pem-file"};
constexpr TextFormat kMail{"text-mail", "RFC 822 mail message", "EML/MSG", "message/rfc822"};
constexpr TextFormat kMbox{"text-mbox", "mbox mailbox", "MBOX", "application/mbox"};
constexpr TextFormat kVcard{"text-vcard", "vCard contact", "VCF/VCARD", "text/vcard"};
constexpr TextFormat kIcal{"text-icalendar", "iCalendar data", "ICS/IFB", "text/calendar"};
constexpr TextFormat kSrt{"text-srt", "SubRip subtitles", "SRT", "application/x-subrip"};
constexpr TextFormat kVtt{"text-webvtt", "WebVTT subtitles", "VTT", "text/vtt"};
constexpr TextFormat kAss{"text-ass", "SubStation Alpha subtitles", "ASS/SSA", "text/x-ssa"};
constexpr TextFormat kDiff{"text-diff", "unified diff", "DIFF/PATCH", "text/x-diff"};
constexpr TextFormat kIhex{"text-ihex", "Intel HEX data", "HEX/IHX", "text/x-hex"};
constexpr TextFormat kSrec{"text-srec", "Motorola S-record data", "SREC/S19/S28/S37/MOT",
                           "text/x-srecord"};
constexpr TextFormat kUu{"text-uuencode", "uuencoded data", "UUE/UU", "text/x-uuencode"};
constexpr TextFormat kBase64{"text-base64", "Base64-encoded data", "B64/BASE64", "text/plain"};
constexpr TextFormat kHexDump{"text-hexdump", "hex dump", "HEX/TXT", "text/plain"};
constexpr TextFormat kLatex{"text-latex", "LaTeX document", "TEX/LTX/STY/CLS", "text/x-tex"};
constexpr TextFormat kTroff{"text-troff", "troff document", "MAN/ROFF/1/ME/MS", "text/troff"};
constexpr TextFormat kRst{"text-rst", "reStructuredText document", "RST/REST", "text/x-rst"};
constexpr TextFormat kMarkdown{"text-markdown", "Markdown document", "MD/MARKDOWN",
                               "text/markdown"};
constexpr TextFormat kYaml{"text-yaml", "YAML document", "YAML/YML", "application/yaml"};
constexpr TextFormat kToml{"text-toml", "TOML document", "TOML", "application/toml"};
constexpr TextFormat kIni{"text-ini", "INI configuration", "INI/CFG/CONF", "text/plain"};
constexpr TextFormat kMakefile{"text-makefile", "Makefile", "MK/MAK", "text/x-makefile"};
constexpr TextFormat kCmake{"text-cmake", "CMake script", "CMAKE/TXT", "text/x-cmake"};

struct XmlRoot {
  // Compared with what RootElement returns, which is in lower case and keeps a namespace prefix.
  // Names added here must be written the same way.
  std::string_view element;
  TextFormat format;
};
constexpr std::array<XmlRoot, 13> kXmlRoots = {{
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
  // Unused places stay empty; MarkFinder leaves them out and gives them the index -1.
  std::array<std::string_view, 12> marks;  // each found adds one
};
// The order counts. SourceCode keeps the first language that reaches the best score, and it names
// C++ and TypeScript by their places, 1 and 7, so an entry put in before them means changing those
// numbers.
constexpr std::array<Language, 14> kLanguages = {{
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
    {{"text-python", "Python source", "PY", "text/x-python"},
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
    {{"text-shell", "Shell script", "SH", "text/x-shellscript"},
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
  // Matched as a prefix of the program's name, so a version number may follow.
  std::string_view name;
  TextFormat format;
};
// Tried from the top, and the first prefix wins. No name here begins with another one; a new name
// that did would have to stand above the shorter one to be reached.
constexpr std::array<Interpreter, 16> kInterpreters = {{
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
// For a "#!" line whose interpreter is not in the table: still known to be a script, though not of
// which kind.
constexpr TextFormat kScript{"text-script", "script", "", "text/plain"};

// Marks that the other tests look for.
constexpr std::string_view kPemMark = "-----BEGIN ";
constexpr std::array<std::string_view, 4> kLatexMarks = {"\\documentclass", "\\begin{document}",
                                                         "\\section{", "\\begin{"};
constexpr std::array<std::string_view, 27> kCmakeWords = {"cmake_minimum_required(",
                                                          "add_executable(",
                                                          "add_library(",
                                                          "target_link_libraries(",
                                                          "project(",
                                                          "find_package(",
                                                          "set(",
                                                          "CMAKE_MINIMUM_REQUIRED(",
                                                          "ADD_EXECUTABLE(",
                                                          "ADD_LIBRARY(",
                                                          "TARGET_LINK_LIBRARIES(",
                                                          "PROJECT(",
                                                          "FIND_PACKAGE(",
                                                          "SET(",
                                                          "include(",
                                                          "endif()",
                                                          "else()",
                                                          "message(",
                                                          "foreach(",
                                                          "endforeach()",
                                                          "function(",
                                                          "endfunction()",
                                                          "macro(",
                                                          "endmacro()",
                                                          "list(APPEND ",
                                                          "INCLUDE(",
                                                          "ENDIF("};
constexpr std::array<std::string_view, 2> kCmakeNames = {"cmake", "CMAKE"};
constexpr TextFormat kPostScript{"text-postscript", "PostScript document", "PS/EPS",
                                 "application/postscript"};
constexpr TextFormat kDeb822{"text-deb822", "Debian control data", "", "text/plain"};
// Fields that only Debian's control data uses (package records, source
// packages, machine-readable copyright, APT sources); a mail header or a
// YAML key is none of them.
constexpr std::array<std::string_view, 16> kDeb822Fields = {
    "Package",      "Source",       "Architecture",  "Maintainer",       "Depends",
    "Pre-Depends",  "Build-Depends", "Standards-Version", "Installed-Size", "Filename",
    "MD5sum",       "Upstream-Name", "Upstream-Contact", "Files",        "Suites",
    "Components"};

// Every mark above, found in one pass over the text. Marks of three bytes
// or more are looked up by a hash of their first three bytes, then told by
// their first four (a word compare) and the rest; the few of two bytes by
// a table of byte pairs.
class MarkFinder {
 public:
  // The width of the bit set. The tables together must hold no more distinct marks than this, as
  // the constructor cuts the list here.
  static constexpr size_t kMost = 256;
  using Found = std::bitset<kMost>;

  // The indexes of the marks that the tests other than the languages' use.
  struct Known {
    // Like the other numbers here, a position in the sorted marks_, and so also a bit number in
    // Found.
    size_t pem = 0;
    std::array<size_t, kLatexMarks.size()> latex{};
    std::array<size_t, kCmakeWords.size()> cmake_words{};
    std::array<size_t, kCmakeNames.size()> cmake_names{};
    size_t cpp_scope = 0, ts_string = 0, ts_interface = 0;  // tie-breakers
  };

  // Built at the first call. The language has a local static initialised once even when threads
  // race for it, and Find changes nothing, so the one finder serves every thread.
  static const MarkFinder& Get() {
    static const MarkFinder finder;
    return finder;
  }

  const Known& known() const { return known_; }

  // The indexes of each language's marks, in kLanguages' order (-1: none).
  const std::array<int16_t, 12>& LanguageMarks(size_t language) const {
    return language_marks_[language];
  }

  // Tries the places where a mark can begin: the first byte of a word, and each byte that belongs
  // to no word. In "std::x = 1" it tries 's' and finds "std::", skips "td", then tries the first
  // colon and finds "::". Overlapping marks are thus both reported. The result says which marks
  // occur, not how often.
  Found Find(std::string_view t) const {
    Found found;
    const auto* p = reinterpret_cast<const unsigned char*>(t.data());
    const size_t n = t.size();
    for (size_t i = 0, next = 0; i + 1 < n; i = next) {
      // Marks that begin with a letter begin a word: inside one, none does,
      // so the rest of a word is passed over at once.
      next = i + 1;
      if (word_byte_[p[i]]) {
        while (next < n && word_byte_[p[next]]) ++next;
      }
      const unsigned pair = p[i] | static_cast<unsigned>(p[i + 1]) << 8;
      // The bit table answers for the pair first, so the short list is walked just when one of its
      // marks is there.
      if (Test(short_pairs_, pair)) {
        for (const uint16_t m : shorts_) {
          if (marks_[m][0] == t[i] && marks_[m][1] == t[i + 1]) found.set(m);
        }
      }
      // With two bytes left there is no room for a mark of three, and Hash would read past the
      // end.
      if (i + 2 >= n) break;
      const unsigned h = Hash(p[i], p[i + 1], p[i + 2]);
      // A place whose three bytes hash like no mark ends here, after one bit test. A chance
      // collision gets through and is told apart by the word compare below.
      if (!Test(filter_, h)) continue;
      const uint32_t word = Word(p + i, n - i);
      for (const Entry& e : buckets_[bucket_of_[h]]) {
        // For a mark of three bytes the mask drops the fourth, so "fn " fits "fn main". The size
        // is tested before memcmp, which would otherwise read past the end of the text; it also
        // stops a mark from matching the zeros that Word puts in for missing bytes.
        if ((word & e.mask) == e.head && e.size <= n - i &&
            (e.size <= 4 || std::memcmp(p + i + 4, marks_[e.mark].data() + 4, e.size - 4U) == 0)) {
          found.set(e.mark);
        }
      }
    }
    return found;
  }

 private:
  struct Entry {
    uint32_t head;  // the first four bytes (three for a mark of three)
    uint32_t mask;
    uint16_t mark;
    uint16_t size;
  };

  // The order of the steps matters: the marks are gathered, sorted and freed of duplicates before
  // Index can search them, and the positions it returns must not shift afterwards. "#include <"
  // stands in the lists of C and of C++, yet gets a single index that both lists share.
  MarkFinder() {
    for (const Language& lang : kLanguages) {
      for (const std::string_view m : lang.marks) {
        if (!m.empty()) marks_.push_back(m);
      }
    }
    marks_.push_back(kPemMark);
    marks_.insert(marks_.end(), kLatexMarks.begin(), kLatexMarks.end());
    marks_.insert(marks_.end(), kCmakeWords.begin(), kCmakeWords.end());
    marks_.insert(marks_.end(), kCmakeNames.begin(), kCmakeNames.end());
    std::sort(marks_.begin(), marks_.end());
    marks_.erase(std::unique(marks_.begin(), marks_.end()), marks_.end());
    marks_.resize(std::min(marks_.size(), kMost));

    for (size_t l = 0; l < kLanguages.size(); ++l) {
      for (size_t k = 0; k < kLanguages[l].marks.size(); ++k) {
        const std::string_view m = kLanguages[l].marks[k];
        language_marks_[l][k] = m.empty() ? int16_t{-1} : static_cast<int16_t>(Index(m));
      }
    }
    known_.pem = Index(kPemMark);
    for (size_t k = 0; k < kLatexMarks.size(); ++k) known_.latex[k] = Index(kLatexMarks[k]);
    for (size_t k = 0; k < kCmakeWords.size(); ++k) known_.cmake_words[k] = Index(kCmakeWords[k]);
    for (size_t k = 0; k < kCmakeNames.size(); ++k) known_.cmake_names[k] = Index(kCmakeNames[k]);
    known_.cpp_scope = Index("std::");
    known_.ts_string = Index(": string;");
    known_.ts_interface = Index("interface ");

    for (unsigned b = 0; b < 256; ++b)
      word_byte_[b] = AsciiAlnum(static_cast<unsigned char>(b)) || b == '_';
    // One slot for each 16-bit hash. The value 0 means that no mark has that hash, which is why
    // bucket 0 is made at once and stays empty.
    bucket_of_.assign(size_t{1} << 16, 0);
    buckets_.emplace_back();  // bucket 0: no mark
    for (size_t m = 0; m < marks_.size(); ++m) {
      const std::string_view mark = marks_[m];
      const auto* b = reinterpret_cast<const unsigned char*>(mark.data());
      if (mark.size() == 2) {
        Set(&short_pairs_, b[0] | static_cast<unsigned>(b[1]) << 8);
        shorts_.push_back(static_cast<uint16_t>(m));
        continue;
      }
      const unsigned h = Hash(b[0], b[1], b[2]);
      // The first mark with a hash opens its bucket and sets the filter bit. Later ones join it:
      // "public:", "pub fn " and "public class " share their first three bytes and so their
      // bucket.
      if (bucket_of_[h] == 0) {
        bucket_of_[h] = static_cast<uint16_t>(buckets_.size());
        buckets_.emplace_back();
        Set(&filter_, h);
      }
      const uint32_t mask = mark.size() >= 4 ? 0xFFFFFFFFU : 0x00FFFFFFU;
      buckets_[bucket_of_[h]].push_back({Word(b, mark.size()) & mask, mask,
                                         static_cast<uint16_t>(m),
                                         static_cast<uint16_t>(mark.size())});
    }
  }

  // Set up only: the index of a mark of the tables above.
  size_t Index(std::string_view mark) const {
    return static_cast<size_t>(std::lower_bound(marks_.begin(), marks_.end(), mark) -
                               marks_.begin());
  }

  static unsigned Hash(unsigned char a, unsigned char b, unsigned char c) {
    const uint32_t key = a | static_cast<uint32_t>(b) << 8 | static_cast<uint32_t>(c) << 16;
    // The upper half of the 32-bit product, which all three bytes reach. The result is below
    // 65536, as the bit tables and bucket_of_ require of an index.
    return (key * 0x9E3779B1U) >> 16;
  }
  // Up to four bytes, the first in the low byte; missing ones are zero.
  static uint32_t Word(const unsigned char* p, size_t available) {
    uint32_t w = 0;
    for (size_t k = 0; k < 4 && k < available; ++k) w |= static_cast<uint32_t>(p[k]) << (8 * k);
    return w;
  }
  using Bits = std::array<uint64_t, 1024>;  // one bit for each of 65536 values
  // v >> 6 picks the 64-bit word and v & 63 the bit in it: 200 is bit 8 of word 3. Values must be
  // below 65536.
  static bool Test(const Bits& bits, unsigned v) { return (bits[v >> 6] >> (v & 63) & 1) != 0; }
  static void Set(Bits* bits, unsigned v) { (*bits)[v >> 6] |= uint64_t{1} << (v & 63); }

  std::vector<std::string_view> marks_;  // sorted; each of two bytes or more
  std::array<std::array<int16_t, 12>, kLanguages.size()> language_marks_{};
  Known known_;
  std::array<bool, 256> word_byte_{};  // letters, digits and '_'
  Bits short_pairs_{};
  std::vector<uint16_t> shorts_;
  Bits filter_{};                    // the hashes that begin a mark
  std::vector<uint16_t> bucket_of_;  // by hash
  std::vector<std::vector<Entry>> buckets_;
};

// What the structure tests share: the lines and the marks found.
struct Scan {
  // Views into the text that ClassifyText holds; a Scan must not outlive it.
  std::vector<std::string_view> lines;
  MarkFinder::Found marks;
  bool Has(size_t mark) const { return marks.test(mark); }
};

// --- encodings ----------------------------------------------------------------

bool IsHexDigit(char c) { return AsciiHex(static_cast<unsigned char>(c)); }

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters: tolower is undefined for the negative values that bytes of 0x80 and more
  // have where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

inline bool StartsWith(std::string_view s, std::string_view prefix) {
  // An empty prefix counts as no match. Comparing the first byte by itself settles a typical miss
  // without a call.
  return s.size() >= prefix.size() && !prefix.empty() && s[0] == prefix[0] &&
         s.compare(0, prefix.size(), prefix) == 0;
}

// Bytes that no text holds: control bytes other than tab, line feed, form
// feed, carriage return and escape.
constexpr uint32_t kTextControls =  // the control bytes below 0x20 that text may hold
    1U << '\t' | 1U << '\n' | 1U << 0x0B | 1U << '\f' | 1U << '\r' | 1U << 0x1B;
inline bool Control(unsigned char b) {
  // The bit with the byte's own number says whether it is allowed: tab is bit 9, which is set.
  // From 0x20 up, DEL is the one byte refused here; bytes of 0x80 and more are left to the
  // encoding tests.
  return b < 0x20 ? (kTextControls >> b & 1) == 0 : b == 0x7F;
}

// The end of the run of printable ASCII that starts at `i`, eight bytes at
// a time: a word with a byte of 0x80 or more, below 0x20, or 0x7F ends it
// (the tests may stop early, never late).
size_t PrintableRun(std::string_view t, size_t i) {
  constexpr uint64_t kOnes = 0x0101010101010101, kHigh = 0x8080808080808080;
  while (i + 8 <= t.size()) {
    uint64_t w = 0;
    // Copied rather than read through a cast pointer, since `i` need not be aligned.
    std::memcpy(&w, t.data() + i, 8);
    const uint64_t del = w ^ (kOnes * 0x7F);
    // Three tests on eight bytes at once, each leaving its answer in the bytes' high bits. `w`
    // itself shows bytes of 0x80 or more. Taking 0x20 from a smaller byte borrows into its high
    // bit: 0x0A gives 0xEA. `del` is zero where the byte is 0x7F, and taking 1 from zero borrows
    // likewise. A borrow starts at a byte that fails anyway, so it cannot spoil a clean word.
    if (((w | ((w - kOnes * 0x20) & ~w) | ((del - kOnes) & ~del)) & kHigh) != 0) break;
    i += 8;
  }
  // May lie up to seven bytes before the byte that ended the run, and a tail of fewer than eight
  // bytes is not looked at. Callers go on byte by byte from here.
  return i;
}

// The length of the well-formed UTF-8 character at `i`, 0 for none; -1 when
// the sample ends inside one.
int Utf8Length(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // 0x80 to 0xBF can only continue a character, 0xC0 and 0xC1 could only begin overlong forms, and
  // bytes past 0xF4 lie beyond Unicode; none of them can lead.
  int n = b < 0x80                   ? 1
          : (b >= 0xC2 && b <= 0xDF) ? 2
          : (b >= 0xE0 && b <= 0xEF) ? 3
          : (b >= 0xF0 && b <= 0xF4) ? 4
                                     : 0;
  if (n <= 1) return n;
  for (int k = 1; k < n; ++k) {
    // A character that is cut differs from a broken one: 0xC3 as the last byte gives -1, 0xC3
    // followed by 'A' gives 0.
    if (i + k >= s.size()) return -1;
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  }
  // The loop has shown that this byte exists. Four leading bytes allow just part of the
  // continuation range after them: E0 80 80 is overlong, ED A0 80 would be the surrogate U+D800.
  const auto b1 = static_cast<unsigned char>(s[i + 1]);
  if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0) || (b == 0xF0 && b1 < 0x90) ||
      (b == 0xF4 && b1 >= 0x90)) {
    return 0;  // overlong, a surrogate, or past U+10FFFF
  }
  return n;
}

// Decodes UTF-16 or UTF-32 text to UTF-8; false when it holds controls or
// unpaired surrogates.
bool DecodeWide(std::string_view s, int width, bool big, std::string* out) {
  // One code unit in the given byte order: the bytes 00 41 are 0x41 read as big-endian and 0x4100
  // as little-endian. The caller makes sure that `width` bytes are there.
  auto unit = [&](size_t at) {
    uint32_t v = 0;
    for (int k = 0; k < width; ++k) {
      const auto b = static_cast<unsigned char>(s[at + static_cast<size_t>(k)]);
      v |= static_cast<uint32_t>(b) << (8 * (big ? width - 1 - k : k));
    }
    return v;
  };
  const size_t w = static_cast<size_t>(width);
  // A part of a unit left at the end is passed over, since a sample may stop anywhere.
  for (size_t i = 0; i + w <= s.size(); i += w) {
    uint32_t c = unit(i);
    if (width == 2 && c >= 0xD800 && c <= 0xDBFF) {
      if (i + 2 * w > s.size()) break;  // cut at the end of the sample
      const uint32_t low = unit(i + w);
      if (low < 0xDC00 || low > 0xDFFF) return false;
      // Each half brings ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
      // extra step below passes over the second half.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += w;
    } else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      // A second half without its first, a surrogate written as UTF-32, or a value past the end of
      // Unicode.
      return false;
    }
    if (c < 0x100 && Control(static_cast<unsigned char>(c))) return false;
    text::AppendUtf8(c, out);
  }
  return true;
}

// Whether UTF-16 or UTF-32 text without a mark shows in the zero bytes of
// its ASCII characters: nine in ten of the first units (at most 512) have
// zero high bytes and a low byte that is not. Decoding checks the rest.
bool WideShape(std::string_view s, int width, bool big) {
  const size_t w = static_cast<size_t>(width);
  const size_t units = std::min<size_t>(s.size() / w, 512);
  const size_t most_wide = units / 10;  // units that are not narrow
  size_t wide = 0;
  // Stops as soon as too many units fail: of 512 units, 51 may fail and the 52nd ends the loop.
  for (size_t u = 0; u < units && wide <= most_wide; ++u) {
    const size_t i = u * w;
    bool high_zero = true;
    for (size_t k = 0; k + 1 < w; ++k) {
      // The high bytes come first in big-endian units and last in little-endian ones; k counts
      // them from the outer end.
      high_zero = high_zero && s[i + (big ? k : w - 1 - k)] == 0;
    }
    const char low = s[i + (big ? w - 1 : 0)];
    // A zero low byte fails too. This keeps UTF-32 from passing as UTF-16, where every other unit
    // of ASCII text would be zero.
    wide += !(high_zero && low != 0);
  }
  // Fewer than four units prove nothing. Below ten units most_wide is 0, so each of them has to be
  // narrow.
  return units >= 4 && wide <= most_wide;
}

// EBCDIC text: letters, digits, blanks and punctuation of its code points,
// and none of the ASCII letters' bytes in the main.
bool EbcdicShape(std::string_view s) {
  size_t ebcdic = 0, ascii_letters = 0;
  for (const char ch : s) {
    const auto b = static_cast<unsigned char>(ch);
    const bool letter = (b >= 0x81 && b <= 0x89) || (b >= 0x91 && b <= 0x99) ||
                        (b >= 0xA2 && b <= 0xA9) || (b >= 0xC1 && b <= 0xC9) ||
                        (b >= 0xD1 && b <= 0xD9) || (b >= 0xE2 && b <= 0xE9) ||
                        (b >= 0xF0 && b <= 0xF9);
    // 0x4B and 0x6B are also the ASCII letters 'K' and 'k', so they count in both sums; the limit
    // on ASCII letters leaves room for them.
    ebcdic += letter || b == 0x40 || b == 0x4B || b == 0x6B || b == 0x25 || b == 0x15;
    ascii_letters += AsciiAlpha(b);
  }
  // In 100 bytes at least 80 must be of the EBCDIC set and at most 9 may be ASCII letters. Shorter
  // samples than 16 bytes are not judged.
  return s.size() >= 16 && ebcdic * 10 >= s.size() * 8 && ascii_letters * 10 < s.size();
}

// --- structure ----------------------------------------------------------------

std::vector<std::string_view> Lines(std::string_view t, size_t most) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < t.size() && lines.size() < most) {
    // A line feed at the very end adds no empty line: "a\n\nb\n" gives "a", "" and "b". A text
    // whose lines end in a bare carriage return comes out as a single line.
    size_t end = t.find('\n', start);
    if (end == std::string_view::npos) end = t.size();
    std::string_view line = t.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && AsciiSpace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && AsciiSpace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// A bounded JSON validator: true when `t` is a JSON value (or, for a cut
// sample, a valid start of one), with `*pos` after it.
class JsonCheck {
 public:
  JsonCheck(std::string_view t, bool cut) : t_(t), cut_(cut) {}
  // Descends into arrays and objects by calling itself. Wherever the text runs out, the answer is
  // cut_: right for a sample that stops early, wrong for a whole text.
  bool Value(size_t* pos, int depth = 0) {
    Space(pos);
    if (*pos >= t_.size()) return cut_;
    // Bounds the recursion, so that a long run of '[' cannot exhaust the stack.
    if (depth > 256) return false;
    const char c = t_[*pos];
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++*pos;
      Space(pos);
      if (*pos >= t_.size()) return cut_;
      if (t_[*pos] == close) {
        ++*pos;
        return true;
      }
      for (;;) {
        if (c == '{') {
          Space(pos);
          if (*pos >= t_.size()) return cut_;
          // When String fails, *pos tells why: at the end of the text the key was merely cut off,
          // before it the key is malformed.
          if (t_[*pos] != '"' || !String(pos)) return *pos >= t_.size() && cut_;
          Space(pos);
          if (*pos >= t_.size()) return cut_;
          if (t_[*pos] != ':') return false;
          ++*pos;
        }
        // After a comma another value has to follow: "[1,]" comes here with ']' and fails in
        // Number.
        if (!Value(pos, depth + 1)) return false;
        Space(pos);
        if (*pos >= t_.size()) return cut_;
        if (t_[*pos] == close) {
          ++*pos;
          return true;
        }
        if (t_[*pos] != ',') return false;
        ++*pos;
      }
    }
    if (c == '"') return String(pos) || (*pos >= t_.size() && cut_);
    for (const std::string_view word : {"true", "false", "null"}) {
      if (t_.compare(*pos, word.size(), word) == 0) {
        *pos += word.size();
        return true;
      }
    }
    return Number(pos);
  }
  void Space(size_t* pos) const {
    while (*pos < t_.size() &&
           (t_[*pos] == ' ' || t_[*pos] == '\t' || t_[*pos] == '\n' || t_[*pos] == '\r')) {
      ++*pos;
    }
  }

 private:
  // Called with *pos on the opening quote, and leaves it past the closing one. False covers both a
  // malformed string and one that the text's end cuts off; callers look at *pos to tell them
  // apart.
  bool String(size_t* pos) {
    ++*pos;
    while (*pos < t_.size()) {
      const auto c = static_cast<unsigned char>(t_[*pos]);
      if (c == '"') {
        ++*pos;
        return true;
      }
      // JSON has control bytes in strings written as escapes, so a raw line feed ends the matter.
      if (c < 0x20) return false;
      if (c == '\\') {
        ++*pos;
        if (*pos >= t_.size()) return false;
        const char e = t_[*pos];
        if (e == 'u') {
          for (int k = 1; k <= 4; ++k) {
            // Judges just those of the four digits that are in the sample. *pos stands on the 'u':
            // adding 4 reaches the last digit, and the shared step at the end of the loop passes
            // it.
            if (*pos + k < t_.size() && !IsHexDigit(t_[*pos + k])) return false;
          }
          *pos += 4;
        } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
          return false;
        }
      }
      ++*pos;
    }
    return false;
  }
  bool Number(size_t* pos) {
    const size_t start = *pos;
    if (*pos < t_.size() && t_[*pos] == '-') ++*pos;
    if (*pos >= t_.size() || !AsciiDigit(static_cast<unsigned char>(t_[*pos]))) {
      // A '-' as the last byte of a cut sample may be the start of a number. With no '-' and no
      // digit there is no number at all.
      return *pos >= t_.size() && cut_ && *pos > start;
    }
    // Takes the whole run of characters that numbers are made of, whatever their order.
    while (*pos < t_.size() &&
           (AsciiDigit(static_cast<unsigned char>(t_[*pos])) || t_[*pos] == '.' ||
            t_[*pos] == 'e' || t_[*pos] == 'E' || t_[*pos] == '+' || t_[*pos] == '-')) {
      ++*pos;
    }
    return true;
  }

  std::string_view t_;
  bool cut_;
};

// JSON, JSON Lines or GeoJSON, or nothing.
const TextFormat* Json(std::string_view t, bool cut) {
  size_t pos = 0;
  JsonCheck check(t, cut);
  check.Space(&pos);
  // Just objects and arrays count. A lone number or quoted string is a JSON value too, but would
  // make JSON of files that merely begin with one.
  if (pos >= t.size() || (t[pos] != '{' && t[pos] != '[')) return nullptr;
  if (!check.Value(&pos)) return nullptr;
  check.Space(&pos);
  if (pos >= t.size()) {
    // Lower case, so that "FeatureCollection" is found however it is written, and just the start,
    // where the type is expected. The two "feature" spellings differ in the blank after the colon.
    const std::string head = Lower(t.substr(0, 4096));
    if (head.find("\"featurecollection\"") != std::string::npos ||
        head.find("\"type\": \"feature\"") != std::string::npos ||
        head.find("\"type\":\"feature\"") != std::string::npos) {
      return &kGeoJson;
    }
    return &kJson;
  }
  // More values after the first: JSON Lines, one value a line.
  int values = 1;
  while (pos < t.size()) {
    // Some line feed must come before a further value: two objects on one line, such as {"a":1}
    // {"b":2}, are refused when the second is reached.
    if (t.substr(0, pos).find_last_of('\n') == std::string_view::npos) return nullptr;
    if (!check.Value(&pos)) return nullptr;
    ++values;
    check.Space(&pos);
  }
  return values >= 2 ? &kJsonLines : nullptr;
}

// The name of the first element, after the prolog, comments and doctype.
std::string RootElement(std::string_view t) {
  size_t pos = 0;
  // At most 64 steps over declarations, comments and the doctype. For <?xml version="1.0"?><!-- x
  // --><svg width="9"> the first two steps pass over the declaration and the comment, and the
  // third returns "svg".
  for (int steps = 0; steps < 64; ++steps) {
    while (pos < t.size() && AsciiSpace(static_cast<unsigned char>(t[pos]))) ++pos;
    if (pos + 1 >= t.size() || t[pos] != '<') return "";
    if (t.compare(pos, 4, "<!--") == 0) {
      // Comments are told from other "<!" parts because they may hold a '>' of their own.
      const size_t end = t.find("-->", pos + 4);
      if (end == std::string_view::npos) return "";
      pos = end + 3;
    } else if (t[pos + 1] == '?' || t[pos + 1] == '!') {
      const size_t end = t.find('>', pos);
      if (end == std::string_view::npos) return "";
      pos = end + 1;
    } else {
      size_t end = pos + 1;
      while (end < t.size() && !AsciiSpace(static_cast<unsigned char>(t[end])) && t[end] != '>' &&
             t[end] != '/') {
        ++end;
      }
      // In lower case, so that <HTML> and <html> compare equal.
      return Lower(t.substr(pos + 1, end - pos - 1));
    }
  }
  return "";
}

const TextFormat* Markup(std::string_view t) {
  const std::string_view s = Trim(t.substr(0, 8192));
  if (s.empty() || s[0] != '<') return nullptr;
  const std::string head = Lower(s.substr(0, 2048));
  const bool declared = StartsWith(head, "<?xml");
  const std::string root = RootElement(s);
  if (root.empty()) return nullptr;
  if (root == "html" || StartsWith(head, "<!doctype html")) {
    // The same root element names two formats: an XML declaration or the XHTML namespace near the
    // start makes it XHTML.
    return declared || head.find("xmlns=\"http://www.w3.org/1999/xhtml\"") != std::string::npos
               ? &kXhtml
               : &kHtml;
  }
  for (const XmlRoot& r : kXmlRoots) {
    if (root == r.element) return &r.format;
  }
  // Pieces of HTML that have no html element. "<p>" is given with its bracket because "<p" would
  // also fit names such as "<param".
  for (const char* tag :
       {"<head", "<body", "<div", "<title", "<table", "<p>", "<script", "<meta"}) {
    if (StartsWith(head, tag)) return &kHtml;
  }
  // A document of elements: its root has a closing tag somewhere, or the
  // prolog says it is XML.
  if (declared || s.find("</" + std::string(root)) != std::string_view::npos) return &kXml;
  return nullptr;
}

bool HeaderLine(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 >= line.size()) return false;
  for (size_t i = 0; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (!(AsciiAlnum(c) || c == '-')) return false;
  }
  return line[colon + 1] == ' ' || line[colon + 1] == '\t';
}

const TextFormat* Mail(const std::vector<std::string_view>& lines) {
  if (lines.empty()) return nullptr;
  size_t first = 0;
  // A mailbox opens each message with a "From " line that has no colon. HeaderLine would refuse
  // it, so it is passed over.
  const bool mbox = StartsWith(lines[0], "From ") && lines[0].find('@') != std::string_view::npos;
  if (mbox) first = 1;
  int known = 0, headers = 0;
  for (size_t i = first; i < lines.size() && i < first + 40; ++i) {
    const std::string_view l = lines[i];
    if (l.empty()) break;
    if (l[0] == ' ' || l[0] == '\t') continue;  // a folded header
    // A single line that is neither a header nor a folded one rules mail out, whatever was counted
    // before.
    if (!HeaderLine(l)) return nullptr;
    ++headers;
    const std::string name = Lower(l.substr(0, l.find(':')));
    for (const char* h : {"from", "to", "subject", "date", "received", "message-id", "return-path",
                          "mime-version", "delivered-to", "cc", "reply-to"}) {
      known += name == h;
    }
  }
  // Two lines with known names are needed, and a name that repeats counts again: two "Received"
  // lines are enough.
  if (headers >= 2 && known >= 2) return mbox ? &kMbox : &kMail;
  return nullptr;
}

// Whether the lines that are not blank all fit, with at least `at_least` of them tested. Blank
// lines neither help nor harm, and the last line of a cut text is not judged.
bool AllLines(const std::vector<std::string_view>& lines, bool cut, size_t at_least,
              bool (*fits)(std::string_view)) {
  size_t n = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    if (cut && i + 1 == lines.size()) break;  // the sample ends inside it
    if (!fits(lines[i])) return false;
    ++n;
  }
  return n >= at_least;
}

bool HexTail(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), IsHexDigit);
}

const TextFormat* DataEncoding(const std::vector<std::string_view>& lines, bool cut) {
  if (lines.empty()) return nullptr;
  // The form is "begin 644 name". The length is tested first, so that the digits at 6 to 8 and the
  // blank at 9 can be read.
  if (StartsWith(lines[0], "begin ") && lines[0].size() > 10 &&
      std::all_of(lines[0].begin() + 6, lines[0].begin() + 9,
                  [](char c) { return c >= '0' && c <= '7'; }) &&
      lines[0][9] == ' ') {
    return &kUu;
  }
  if (AllLines(lines, cut, 2, [](std::string_view l) {
        // A colon, then pairs of digits, which makes the length odd. The shortest record is 11
        // bytes long, as ":00000001FF" is: count, address, type and checksum without data.
        return l.size() >= 11 && l[0] == ':' && HexTail(l.substr(1)) && l.size() % 2 == 1;
      })) {
    return &kIhex;
  }
  if (AllLines(lines, cut, 2, [](std::string_view l) {
        // 'S', a type digit, then hex digits. "S9030000FC", with no data, has the 10 bytes asked
        // for.
        return l.size() >= 10 && l[0] == 'S' && l[1] >= '0' && l[1] <= '9' && HexTail(l.substr(2));
      })) {
    return &kSrec;
  }
  if (AllLines(lines, cut, 2, [](std::string_view l) {
        // "00000010: 4865 6c6c ..." or "0000010 48 65 6c ...": an offset, then bytes.
        size_t i = 0;
        while (i < l.size() && IsHexDigit(l[i])) ++i;
        // An offset of six digits or more, so that a short hex word at the start of a line is not
        // taken for one.
        if (i < 6 || i >= l.size() || (l[i] != ':' && l[i] != ' ')) return false;
        size_t pairs = 0;
        // Stops after four pairs, before the column of characters at the right of a full row,
        // which would fail the test. In "00000010: 4865 6c6c" the pairs are 48, 65, 6c and 6c.
        for (size_t j = i + 1; j + 1 < l.size() && pairs < 4; ++j) {
          if (IsHexDigit(l[j]) && IsHexDigit(l[j + 1])) {
            ++pairs;
            ++j;
          } else if (l[j] != ' ') {
            return false;
          }
        }
        return pairs >= 2;
      })) {
    return &kHexDump;
  }
  // Base64: lines of one length (the last may be shorter) of its alphabet.
  size_t width = 0, full = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view l = lines[i];
    if (l.empty()) continue;
    const bool alphabet = std::all_of(l.begin(), l.end(), [](char c) {
      return AsciiAlnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=';
    });
    if (!alphabet) return nullptr;
    // The first line that is not empty sets the width the others are measured by.
    if (width == 0) width = l.size();
    if (l.size() == width) {
      ++full;
    } else if (i + 1 < lines.size() && !(cut && i + 2 == lines.size())) {
      // only the last line may be shorter
      bool rest_empty = true;
      for (size_t k = i + 1; k < lines.size(); ++k) rest_empty = rest_empty && lines[k].empty();
      if (!rest_empty) return nullptr;
    }
  }
  // PEM wraps at 64 columns and MIME at 76. The bounds and the three full lines keep out lists of
  // single words, which use the same letters.
  if (width >= 60 && width <= 128 && full >= 3) return &kBase64;
  return nullptr;
}

const TextFormat* Shebang(std::string_view first) {
  if (!StartsWith(first, "#!")) return nullptr;
  std::string_view rest = Trim(first.substr(2));
  // Takes the next word off the front of `rest`, and gives an empty one when nothing is left.
  auto word = [&]() {
    const size_t end = rest.find_first_of(" \t");
    std::string_view w = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : Trim(rest.substr(end));
    return w;
  };
  std::string_view program = word();
  program =
      program.substr(program.rfind('/') == std::string_view::npos ? 0 : program.rfind('/') + 1);
  if (program == "env") {
    // "#!/usr/bin/env -S python3 -u" names env first; its options are passed over and "python3" is
    // the program. The skipping ends at an empty word, which does not start with "-".
    std::string_view w = word();
    while (StartsWith(w, "-")) w = word();
    program = w.substr(w.rfind('/') == std::string_view::npos ? 0 : w.rfind('/') + 1);
  }
  if (program.empty()) return nullptr;
  // "python3.11" is python, "gawk" awk.
  for (const Interpreter& i : kInterpreters) {
    // Awk alone is known by its ending as well, for names such as mawk and nawk that carry a
    // letter in front.
    if (StartsWith(program, i.name) ||
        (i.name == "awk" && program.size() > 3 && program.substr(program.size() - 3) == "awk")) {
      return &i.format;
    }
  }
  return &kScript;
}

bool Contains(std::string_view t, std::string_view s) {
  return t.find(s) != std::string_view::npos;
}

const TextFormat* Documents(const Scan& scan) {
  const std::vector<std::string_view>& lines = scan.lines;
  const auto& latex = MarkFinder::Get().known().latex;
  if (scan.Has(latex[0]) || scan.Has(latex[1]) || (scan.Has(latex[2]) && scan.Has(latex[3]))) {
    return &kLatex;
  }
  int roff = 0;
  for (size_t i = 0; i < lines.size() && i < 60; ++i) {
    const std::string_view l = lines[i];
    roff += StartsWith(l, ".TH ") || StartsWith(l, ".SH ") || StartsWith(l, ".\\\"") ||
            StartsWith(l, "'\\\"") || StartsWith(l, ".PP") || StartsWith(l, ".TP") ||
            StartsWith(l, ".B ") || StartsWith(l, ".I ") || StartsWith(l, ".Dd ") ||
            StartsWith(l, ".Nm ");
  }
  if (roff >= 3) return &kTroff;
  return nullptr;
}

// Documents whose first lines are their format's own marks.
const TextFormat* MarkedDocuments(const std::vector<std::string_view>& lines) {
  if (!lines.empty() &&
      (StartsWith(lines[0], "BEGIN:VCARD") || StartsWith(lines[0], "begin:vcard"))) {
    return &kVcard;
  }
  if (!lines.empty() && StartsWith(lines[0], "BEGIN:VCALENDAR")) return &kIcal;
  if (!lines.empty() && StartsWith(lines[0], "WEBVTT")) return &kVtt;
  if (!lines.empty() && StartsWith(lines[0], "[Script Info]")) return &kAss;
  // SubRip: a number, then "00:00:01,000 --> 00:00:04,000".
  for (size_t i = 0; i + 1 < lines.size() && i < 4; ++i) {
    const std::string_view n = Trim(lines[i]);
    if (n.empty()) continue;
    if (std::all_of(n.begin(), n.end(),
                    [](char c) { return AsciiDigit(static_cast<unsigned char>(c)); }) &&
        lines[i + 1].size() >= 29 && lines[i + 1].substr(12, 5) == " --> " &&
        lines[i + 1][2] == ':' && lines[i + 1][8] == ',') {
      return &kSrt;
    }
    break;
  }
  // A unified diff: "--- a" then "+++ b", or git's "diff --git".
  for (size_t i = 0; i + 1 < lines.size() && i < 20; ++i) {
    if ((StartsWith(lines[i], "--- ") && StartsWith(lines[i + 1], "+++ ")) ||
        StartsWith(lines[i], "diff --git ")) {
      return &kDiff;
    }
  }
  return nullptr;
}

// Declared ahead because BuildFiles asks it whether a text full of CMake commands is in fact
// documentation.
const TextFormat* RstText(const std::vector<std::string_view>& lines);

const TextFormat* BuildFiles(const Scan& scan) {
  const std::vector<std::string_view>& lines = scan.lines;
  int cmake = 0;
  const MarkFinder::Known& known = MarkFinder::Get().known();
  // Counts different commands, not uses: a text with ten "set(" and nothing else stays at one.
  for (const size_t w : known.cmake_words) cmake += scan.Has(w);
  if (cmake >= 2 && (scan.Has(known.cmake_names[0]) || scan.Has(known.cmake_names[1]))) {
    // CMake's own documentation is reStructuredText with commands in its
    // examples; a module keeps its reStructuredText in an ".rst:" bracket
    // comment.
    const bool module = std::any_of(lines.begin(), lines.end(), [](std::string_view l) {
      return l.find("[.rst:") != std::string_view::npos;
    });
    if (module || !RstText(lines)) return &kCmake;
  }
  // A rule ("target: prerequisites") with a recipe line that starts with
  // a tab, and make's own words.
  int rules = 0, make_words = 0;
  for (size_t i = 0; i < lines.size() && i < 400; ++i) {
    const std::string_view l = lines[i];
    const size_t colon = l.find(':');
    // "all: main.o" over a line that starts with a tab is a rule. An '=' rules the line out, so
    // that "CC := gcc" counts as one of make's words and not as a target.
    if (colon != std::string_view::npos && colon > 0 && l[0] != '\t' && l[0] != ' ' &&
        l.find('=') == std::string_view::npos && i + 1 < lines.size() && !lines[i + 1].empty() &&
        lines[i + 1][0] == '\t') {
      ++rules;
    }
    // At most one for each line, however many of the words it holds.
    make_words += StartsWith(l, ".PHONY") || Contains(l, "$(") || StartsWith(l, "include ") ||
                  Contains(l, ":=") || Contains(l, "?=");
  }
  // C++'s "public:" over an indented line looks like a rule: make's own
  // words must show too.
  if (rules >= 1 && make_words >= 1 && (rules + make_words) >= 3) return &kMakefile;
  return nullptr;
}

const TextFormat* SourceCode(const Scan& scan) {
  int best = 0, second = 0;
  const TextFormat* found = nullptr;
  for (size_t l = 0; l < kLanguages.size(); ++l) {
    const Language& lang = kLanguages[l];
    int score = 0;
    for (const int16_t mark : MarkFinder::Get().LanguageMarks(l)) {
      // A mark adds one however often it occurs, so a long file gains nothing by repeating itself.
      // The score is the variety of a language's marks.
      score += mark >= 0 && scan.marks.test(static_cast<size_t>(mark));
    }
    if (score > best) {
      // The former best becomes the runner-up. As the compare is strict, a language that merely
      // equals the best does not replace it but raises `second` to the same value.
      second = best;
      best = score;
      found = &lang.format;
    } else if (score > second) {
      second = score;
    }
  }
  // Enough marks, and clearly more of one language's than another's; C++
  // shares C's marks, TypeScript JavaScript's: the more specific one wins a
  // tie by being listed first among equals below.
  // Three marks do when no other language comes near (a short program).
  if (best < 3 || (best == 3 && second > 1)) return nullptr;
  if (best == second) {
    // Ties between related languages go to the richer one.
    if (found && found->id == "text-c" && scan.Has(MarkFinder::Get().known().cpp_scope))
      return &kLanguages[1].format;
    // JavaScript and TypeScript share "const ", "export " and "=> ", so equal scores say little.
    // "interface " or ": string;" then decides for TypeScript.
    if (found && found->id == "text-javascript" &&
        (scan.Has(MarkFinder::Get().known().ts_string) ||
         scan.Has(MarkFinder::Get().known().ts_interface))) {
      return &kLanguages[7].format;
    }
  }
  return found;
}

// A key of a YAML mapping ("name", "- name", "\"a b\""): no colon of its
// own, so that "root:x:0:0" is not one.
bool MappingKey(std::string_view k) {
  // An item of a list may itself open a mapping: "- name: x" is judged by "name".
  if (StartsWith(k, "- ")) k.remove_prefix(2);
  // A long text before a colon is more likely a sentence than a key.
  if (k.empty() || k.size() > 80) return false;
  return std::all_of(k.begin(), k.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes of 0x80 and more pass, so that keys in other scripts do, without decoding them.
    if (AsciiAlnum(b) || b >= 0x80) return true;
    switch (c) {
      case '_':
      case '-':
      case '.':
      case ' ':
      case '"':
      case '\'':
      case '/':
      case '$':
      case '@':
        return true;
      default:
        return false;
    }
  });
}

// Sorts the lines into sections, "=" lines, ": " lines, list items and others, then decides by
// their proportions. At most 400 lines are read.
const TextFormat* Config(const std::vector<std::string_view>& lines, bool cut) {
  int sections = 0, equals = 0, spaced_equals = 0, quoted = 0, colons = 0, dashes = 0, others = 0;
  int comments = 0;
  // The last line of a cut sample may be half a line and would be sorted wrongly.
  const size_t n = cut && lines.size() > 1 ? lines.size() - 1 : lines.size();
  for (size_t i = 0; i < n && i < 400; ++i) {
    const std::string_view l = Trim(lines[i]);
    if (l.empty()) continue;
    if (l[0] == '#' || l[0] == ';') {
      ++comments;
      continue;
    }
    if (l.front() == '[' && l.back() == ']') {
      ++sections;
      continue;
    }
    const size_t eq = l.find('=');
    const size_t colon = l.find(": ");
    // The sign that comes first decides: "cmd: a=b" is a mapping line, "url = x: y" an assignment.
    if (eq != std::string_view::npos && eq > 0 && (colon == std::string_view::npos || eq < colon)) {
      ++equals;
      // Counts "key = value" with blanks on both sides and something after them.
      spaced_equals += eq + 2 < l.size() && l[eq - 1] == ' ' && l[eq + 1] == ' ';
      const std::string_view v = Trim(l.substr(eq + 1));
      // Values as TOML writes them: a quoted string, an array, something that starts with a digit,
      // or a boolean. A bare word counts against TOML.
      quoted += !v.empty() &&
                (v[0] == '"' || v[0] == '\'' || v[0] == '[' ||
                 AsciiDigit(static_cast<unsigned char>(v[0])) || v == "true" || v == "false");
    } else if ((colon != std::string_view::npos || l.back() == ':') &&
               MappingKey(l.substr(0, colon != std::string_view::npos ? colon : l.size() - 1))) {
      ++colons;
    } else if (StartsWith(l, "- ")) {
      // Reached by items without a key: "- name: x" has been counted as a mapping line above.
      ++dashes;
    } else {
      ++others;
    }
  }
  const int entries = sections + equals + colons + dashes;
  // Lines of no known kind may make up a quarter of the entries: eight entries bear two of them,
  // three entries none.
  if (entries < 3 || others * 4 > entries) return nullptr;
  if (equals >= 2 && colons * 2 < equals) {
    // TOML quotes its strings and spaces its equals signs; INI does neither.
    if (quoted * 2 >= equals && spaced_equals * 2 >= equals) return &kToml;
    if (sections >= 1 || equals >= 3) return &kIni;
  }
  // List items count as much as keys, so a plain list of three items is YAML.
  if (colons + dashes >= 3 && equals * 2 < colons + dashes) return &kYaml;
  return nullptr;
}

// reStructuredText: explicit markup (".. note::", ".. _label:"), literal
// blocks introduced by "::", and titles underlined by a run of one
// punctuation byte as long as the title.
const TextFormat* RstText(const std::vector<std::string_view>& lines) {
  int directives = 0, literals = 0, titles = 0;
  for (size_t i = 0; i < lines.size() && i < 400; ++i) {
    const std::string_view l = lines[i];
    directives += StartsWith(l, ".. ") && l.size() > 3;
    // "Example::" introduces a literal block. A third colon before the two rules the line out.
    literals += l.size() > 2 && l.substr(l.size() - 2) == "::" && l[l.size() - 3] != ':';
    // The underline may be longer than its title but not shorter, and is at least three bytes
    // long: "=====" fits under "Title". Lengths are in bytes, not characters.
    if (i > 0 && l.size() >= 3 && !lines[i - 1].empty() && l.size() >= lines[i - 1].size() &&
        std::string_view("=-~^*+#").find(l[0]) != std::string_view::npos &&
        std::all_of(l.begin(), l.end(), [&](char c) { return c == l[0]; })) {
      ++titles;
    }
  }
  // Two directives settle it. A title needs a directive or a literal block beside it, because
  // Markdown underlines its headings in the same way.
  return directives >= 2 || (titles >= 1 && directives + literals >= 1) ? &kRst : nullptr;
}

const TextFormat* MarkdownText(const std::vector<std::string_view>& lines) {
  // Headings, and marks of Markdown's own besides them: list items, links,
  // code fences, setext underlines, inline code and strong emphasis.
  int marks = 0, hashes = 0, filled = 0;
  bool heading = false;
  for (size_t i = 0; i < lines.size() && i < 400; ++i) {
    const std::string_view l = lines[i];
    filled += !l.empty();
    hashes += StartsWith(l, "#");
    // The number of '#' at the start. For an empty line, or one of nothing but '#', it is npos,
    // which the upper limit of 3 turns away. "## Usage" gives 2.
    const size_t level = l.find_first_not_of('#');
    if (level >= 1 && level <= 3 && level + 1 < l.size() && l[level] == ' ' &&
        l[level + 1] != ' ') {  // "#   define" is C's
      heading = true;
    } else if (StartsWith(l, "```")) {
      // Counts double, so that a heading and one fence are enough.
      marks += 2;
    } else if (i > 0 && !lines[i - 1].empty() && (StartsWith(l, "===") || StartsWith(l, "---")) &&
               std::all_of(l.begin(), l.end(), [](char c) { return c == '=' || c == '-'; })) {
      heading = true;
      ++marks;
    } else {
      const bool item =
          (StartsWith(l, "- ") || StartsWith(l, "* ") || StartsWith(l, "1. ")) && l.size() > 3;
      const bool link = Contains(l, "](") && Contains(l, "[");
      const size_t tick = l.find('`');
      // The search for the second tick starts two bytes on, so something has to stand between
      // them: "`x`" is code, two ticks side by side are not.
      const bool code =
          tick != std::string_view::npos && l.find('`', tick + 2) != std::string_view::npos;
      marks += item + link + (code || Contains(l, "**"));
    }
  }
  // Headings are few among paragraphs; lines that mostly begin with "#"
  // are the comments of a configuration file or a script.
  if (hashes * 3 > filled) return nullptr;
  // A heading alone is not enough, as a single '#' comment looks the same; neither are marks
  // without a heading.
  return heading && marks >= 2 ? &kMarkdown : nullptr;
}

// Fields of a delimited line, quotes respected; -1 for an unbalanced quote.
int Fields(std::string_view l, char sep) {
  int fields = 1;
  bool quoted = false;
  for (size_t i = 0; i < l.size(); ++i) {
    const char c = l[i];
    if (c == '"') {
      // Inside quotes a doubled quote stands for one quote and closes nothing. The line
      // a,"b,""c""",d has three fields.
      if (quoted && i + 1 < l.size() && l[i + 1] == '"') {
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == sep && !quoted) {
      ++fields;
    }
  }
  // A quote still open means that the field goes on in the next line, which is not followed;
  // Delimited takes -1 as not fitting.
  return quoted ? -1 : fields;
}

const TextFormat* Delimited(const std::vector<std::string_view>& lines, bool cut) {
  // At most 200 lines are compared, without the last one of a cut sample, whose fields may be
  // missing.
  const size_t n = std::min<size_t>(cut && lines.size() > 1 ? lines.size() - 1 : lines.size(), 200);
  for (const char sep : {',', '\t', ';', '|'}) {
    // -2 stands for no row yet, as -1 is already what Fields returns for an open quote.
    int count = -2, rows = 0;
    bool consistent = true;
    for (size_t i = 0; i < n && consistent; ++i) {
      if (lines[i].empty()) continue;
      const int f = Fields(lines[i], sep);
      // A line without the separator rules that separator out, and the next one is tried from the
      // first line again.
      if (f < 2) {
        consistent = false;
      } else if (count == -2) {
        count = f;
      } else {
        consistent = f == count;
      }
      ++rows;
    }
    // Two rows at least, with the same number of fields. Semicolons and bars count as CSV too;
    // just the tab has a format of its own.
    if (consistent && rows >= 2 && count >= 2) return sep == '\t' ? &kTsv : &kCsv;
  }
  return nullptr;
}

std::string_view LineEndings(std::string_view t) {
  // Texts without a carriage return, the usual case, need no counting.
  if (t.find('\r') == std::string_view::npos) {
    return t.find('\n') == std::string_view::npos ? "" : "LF";
  }
  size_t lf = 0, crlf = 0, cr = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r') {
      if (i + 1 < t.size() && t[i + 1] == '\n') {
        ++crlf;
        // Passes over the line feed of the pair, which would otherwise be counted a second time as
        // a bare one.
        ++i;
      } else {
        ++cr;
      }
    } else if (t[i] == '\n') {
      ++lf;
    }
  }
  const int kinds = (lf > 0) + (crlf > 0) + (cr > 0);
  if (kinds == 0) return "";
  // "a\r\nb\n" has one ending of each kind and is mixed, whichever kind is the more frequent.
  if (kinds > 1) return "mixed";
  return lf ? "LF" : crlf ? "CRLF" : "CR";
}

// The model's probability at which a test that counts marks may name a
// format whatever the model ranks first; and at which it may when the model
// ranks the format second.
constexpr float kStructureSupport = 0.2f;
constexpr float kRankedSupport = 0.05f;

// PostScript opens with "%!", with or without the "PS-Adobe" version.
const TextFormat* PostScript(std::string_view first) {
  return StartsWith(first, "%!") ? &kPostScript : nullptr;
}

// Debian's control data (deb822): paragraphs of "Field: value" lines, a
// value continued on lines that open with white space, fields of Debian's
// own among them.
const TextFormat* Deb822(const std::vector<std::string_view>& lines, bool cut) {
  const size_t n = cut && lines.size() > 1 ? lines.size() - 1 : lines.size();
  int fields = 0, debian = 0;
  bool comment_ok = true;
  for (size_t i = 0; i < n && i < 400; ++i) {
    const std::string_view l = lines[i];
    if (l.empty()) continue;
    if (l[0] == ' ' || l[0] == '\t') {
      if (fields == 0) return nullptr;
      continue;
    }
    if (l[0] == '#' && comment_ok) continue;
    comment_ok = false;
    const size_t colon = l.find(':');
    if (colon == std::string_view::npos || colon == 0 ||
        !AsciiUpper(static_cast<unsigned char>(l[0]))) {
      return nullptr;
    }
    for (size_t j = 0; j < colon; ++j) {
      const auto b = static_cast<unsigned char>(l[j]);
      if (!AsciiAlnum(b) && b != '-') return nullptr;
    }
    ++fields;
    const std::string_view name = l.substr(0, colon);
    debian += std::find(kDeb822Fields.begin(), kDeb822Fields.end(), name) != kDeb822Fields.end();
  }
  return fields >= 3 && debian >= 1 ? &kDeb822 : nullptr;
}

// Markdown that opens with YAML front matter ("---" lines around it) is
// Markdown: the document follows the matter.
const TextFormat* FrontMatter(const std::vector<std::string_view>& lines) {
  if (lines.size() < 3 || lines[0] != "---") return nullptr;
  for (size_t i = 1; i < lines.size() && i < 100; ++i) {
    if (lines[i] == "---" || lines[i] == "...") {
      const std::vector<std::string_view> rest(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                               lines.end());
      return MarkdownText(rest);
    }
  }
  return nullptr;
}

// Plain text's type names its encoding as the sorn text output does.
TextFormat PlainText(std::string_view encoding) {
  if (encoding == "us-ascii") return {"text-ascii", "ASCII text", "TXT", "text/plain"};
  if (encoding == "utf-8") return {"text-utf8", "UTF-8 text", "TXT", "text/plain"};
  if (encoding == "utf-16le") return {"text-utf16", "UTF-16LE text", "TXT", "text/plain"};
  if (encoding == "utf-16be") return {"text-utf16", "UTF-16BE text", "TXT", "text/plain"};
  if (encoding == "utf-32le") return {"text-utf32", "UTF-32LE text", "TXT", "text/plain"};
  if (encoding == "utf-32be") return {"text-utf32", "UTF-32BE text", "TXT", "text/plain"};
  if (encoding == "ebcdic") return {"text-ebcdic", "EBCDIC text", "TXT", "text/plain"};
  if (encoding == "windows-1252") return {"text-8bit", "Windows-1252 text", "TXT", "text/plain"};
  // What is left is ISO-8859-1; it shares its id with Windows-1252, and the type name tells them
  // apart.
  return {"text-8bit", "ISO-8859 text", "TXT", "text/plain"};
}

}  // namespace

TextVerdict ClassifyText(std::string_view sample, uint64_t size, bool explain) {
  TextVerdict v;
  if (sample.empty()) return v;
  const bool cut = sample.size() < size;

  // The encoding: a byte-order mark, the shape of wide text, UTF-8, or an
  // 8-bit code page; text holds no control bytes.
  std::string decoded;
  std::string_view t = sample;
  struct Mark {
    std::string_view bytes;
    std::string_view encoding;
    int width;
    bool big;
  };
  // The marks hold zero bytes: their lengths are written out.
  static constexpr Mark kMarks[] = {{{"\xFF\xFE\x00\x00", 4}, "utf-32le", 4, false},
                                    {{"\x00\x00\xFE\xFF", 4}, "utf-32be", 4, true},
                                    {{"\xEF\xBB\xBF", 3}, "utf-8", 1, false},
                                    {{"\xFF\xFE", 2}, "utf-16le", 2, false},
                                    {{"\xFE\xFF", 2}, "utf-16be", 2, true}};
  const Mark* mark = nullptr;
  for (const Mark& m : kMarks) {
    if (StartsWith(sample, m.bytes)) {
      mark = &m;
      break;
    }
  }
  if (!mark && sample.find('\0') != std::string_view::npos) {
    static constexpr Mark kShapes[] = {{"", "utf-32le", 4, false},
                                       {"", "utf-32be", 4, true},
                                       {"", "utf-16le", 2, false},
                                       {"", "utf-16be", 2, true}};
    for (const Mark& m : kShapes) {
      if (WideShape(sample, m.width, m.big)) {
        mark = &m;
        break;
      }
    }
    if (!mark) return v;  // zero bytes and no wide shape: binary
  }
  if (mark && mark->width > 1) {
    v.bom = !mark->bytes.empty();
    if (!DecodeWide(sample.substr(mark->bytes.size()), mark->width, mark->big, &decoded)) {
      return v;
    }
    t = decoded;
    v.encoding = mark->encoding;
  } else {
    if (mark) {  // the UTF-8 mark
      v.bom = true;
      t.remove_prefix(3);
    }
    const bool marked_utf8 = mark != nullptr;
    bool ascii = true, utf8 = true, c1 = false;
    for (size_t i = PrintableRun(t, 0); i < t.size(); i = PrintableRun(t, i)) {
      const auto b = static_cast<unsigned char>(t[i]);
      if (b < 0x80) {
        if (Control(b)) return v;
        ++i;
        continue;
      }
      ascii = false;
      c1 = c1 || (b >= 0x80 && b <= 0x9F);
      const int n = utf8 ? Utf8Length(t, i) : 0;
      if (n < 0) break;  // the sample ends inside a character
      if (n == 0) {
        utf8 = false;
        ++i;
      } else {
        i += static_cast<size_t>(n);
      }
    }
    if (!utf8 && EbcdicShape(t)) {
      v.text = true;
      v.encoding = "ebcdic";
      v.format = PlainText(v.encoding);
      return v;
    }
    v.encoding = ascii && !marked_utf8 ? "us-ascii"
                 : utf8                ? "utf-8"
                 : c1                  ? "windows-1252"
                                       : "iso-8859-1";
  }
  v.text = true;
  v.line_endings = LineEndings(t);

  // The format, by structure, in the first kStructureBytes: the strictest
  // tests first. JSON is validated as far as the sample goes.
  const std::string_view head = t.substr(0, kStructureBytes);
  const bool head_cut = cut || head.size() < t.size();
  Scan scan;
  scan.lines = Lines(head, 1000);
  scan.marks = MarkFinder::Get().Find(head);
  const std::vector<std::string_view>& lines = scan.lines;
  const std::string_view first = lines.empty() ? std::string_view() : lines[0];
  // Exact checks first: what they find is the format. JSON before PEM, so
  // that JSON whose strings hold a key stays JSON.
  const TextFormat* f = Json(t, cut);
  if (!f && scan.Has(MarkFinder::Get().known().pem)) f = &kPem;
  if (!f) f = Shebang(first);
  if (!f) f = PostScript(first);
  if (!f) f = Markup(head);
  if (!f) f = MarkedDocuments(lines);
  if (!f) f = DataEncoding(lines, head_cut);
  if (!f) f = Deb822(lines, head_cut);
  if (!f) f = FrontMatter(lines);
  if (f) {
    v.format = *f;
    return v;
  }
  // Then the model, among the formats that the exact checks would have
  // named had the text been one: JSON and markup are valid or not at all.
  static const text::ModelFormats kOpen = [] {
    text::ModelFormats open = text::AllModelFormats();
    for (const std::string_view id : {"text-json", "text-xml", "text-svg", "text-xslt"}) {
      const int k = text::ModelFormatIndex(id);
      if (k >= 0) open.reset(static_cast<size_t>(k));
    }
    return open;
  }();
  v.model_ran = true;
  v.model = text::GuessTextFormat(t, kOpen, explain);
  if (v.model.sure) {
    const auto& n = text::kModelTable.names[v.model.format];
    v.format = {n.id, n.type, n.ext, n.mime};
    v.confidence = v.model.confidence;
    return v;
  }
  // Unsure: a test of structure may still name a format. The tests that
  // count marks of a language (source code, Markdown) are guesses of their
  // own: they stand only when the model gives their format some weight
  // (kStructureSupport), or ranks it second to a format rather than to
  // plain text with a little weight (kRankedSupport). Prose that quotes
  // code, or Polish that underlines its titles, is text.
  if (!f) f = Mail(lines);
  if (!f) f = Documents(scan);
  if (!f) f = BuildFiles(scan);
  bool counted = false;
  if (!f) counted = (f = SourceCode(scan)) != nullptr;
  if (!f) f = Config(lines, head_cut);
  if (!f) f = RstText(lines);
  if (!f) counted = (f = MarkdownText(lines)) != nullptr;
  if (!f) f = Delimited(lines, head_cut);
  if (f) {
    const int k = text::ModelFormatIndex(f->id);
    const bool plain = v.model.format == 0 && v.model.confidence >= text::kModelTable.threshold;
    const float p = k < 0 ? 0.0f : v.model.probability[static_cast<size_t>(k)];
    const bool ranked = k == v.model.format || k == v.model.runner_up;
    if (k < 0) {
      v.confidence = -1.0f;
    } else if (!counted || p >= kStructureSupport || (ranked && !plain && p >= kRankedSupport)) {
      v.confidence = p;
    } else {
      f = nullptr;
    }
  }
  // The generic answer: how likely the text is no format the model knows.
  if (!f) v.confidence = v.model.probability[0];
  v.format = f ? *f : PlainText(v.encoding);
  return v;
}

}  // namespace sorn
