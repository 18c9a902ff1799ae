/*
 * Runs ClassifyText over small samples held in memory and checks the encoding, the format
 * identifier and the line endings it reports. Helpers turn ASCII text into UTF-16 and EBCDIC
 * bytes, and a table pairs each sample with its expected verdict. Further tests cover the count
 * that tells make from shell, an empty sample and a sample cut inside a character. ClassifyText
 * takes the sample and the size of the whole file, so a larger size marks the sample as a mere
 * beginning.
 */
#include "text/text_layer.h"

#include <gtest/gtest.h>

#include <string>

#include "text/structure.h"

namespace sorn {
namespace {

using namespace std::string_literals;

// One sample and its expected verdict. A new row needs a line_endings value only where the answer
// is not "LF".
struct Case {
  const char* name;
  // A std::string because samples may hold zero bytes. Such a row needs the s suffix on its
  // literal; a plain literal would be cut at the first zero when converted.
  std::string bytes;
  const char* encoding;  // "binary": not text
  // Left empty in rows marked "binary", where the loop stops before comparing it.
  const char* id;        // the format's identifier when text
  // Empty where no line ending is to be reported, as for a single line without an end.
  const char* line_endings = "LF";
};

// Joins n copies of s; zero or a negative n gives an empty string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Puts a zero byte after each character, which is correct UTF-16 for ASCII input only. No byte
// order mark is added; a row that wants one prepends it.
std::string Utf16Le(const std::string& ascii) {
  std::string out;
  // The braces make a string of these two characters. With parentheses it would mean c copies of
  // the zero byte, 97 of them for 'a'.
  for (char c : ascii) out += std::string{c, '\0'};
  return out;
}

// The zero byte comes first here, as the high byte of each unit. The sample made with it carries
// no mark, so the alternation of zero and letter is the only sign of the byte order.
std::string Utf16Be(const std::string& ascii) {
  std::string out;
  for (char c : ascii) out += std::string{'\0', c};
  return out;
}

std::string Ebcdic(const std::string& ascii) {
  // Code page 037 for the letters, digits, space and full stop used here.
  std::string out;
  for (char c : ascii) {
    unsigned char e = 0x40;  // space
    // The letters do not run on without gaps in EBCDIC: i is 0x89 but j is 0x91, and r is 0x99 but
    // s is 0xA2. Hence one offset for each run; 't' becomes 0xA2 + 1 = 0xA3.
    if (c >= 'a' && c <= 'i') e = static_cast<unsigned char>(0x81 + (c - 'a'));
    if (c >= 'j' && c <= 'r') e = static_cast<unsigned char>(0x91 + (c - 'j'));
    if (c >= 's' && c <= 'z') e = static_cast<unsigned char>(0xA2 + (c - 's'));
    if (c >= 'A' && c <= 'I') e = static_cast<unsigned char>(0xC1 + (c - 'A'));
    if (c >= '0' && c <= '9') e = static_cast<unsigned char>(0xF0 + (c - '0'));
    if (c == '.') e = 0x4B;
    // The line end becomes 0x25, not the ASCII 0x0A. The EBCDIC row expects an empty line_endings
    // although its sample has four lines.
    if (c == '\n') e = 0x25;
    out += static_cast<char>(e);
  }
  return out;
}

// Plain ASCII with two LF line ends, so the same text serves as the ASCII row and, re-encoded or
// with a mark in front, as several Unicode rows.
const std::string kProse = "The quick brown fox jumps over the lazy dog.\nIt was not amused.\n";

// Rows that look alike are there to hold formats apart: SVG and RSS open with the same declaration
// as plain XML, an mbox differs from a mail by its first line, and JSON with a doubled comma must
// fall back to plain ASCII text.
TEST(TextLayer, EncodingsFormatsAndLineEndings) {
  // Some literals are split because a hex escape takes every hex digit after it: "\x9F" followed
  // by "e" would read as one escape. Bytes 0x93, 0x94 and 0x96 are quotes and a dash in
  // windows-1252 but control codes in iso-8859-1, which separates those two rows. The broken
  // UTF-16 sample holds the unit 0xD800, a high surrogate, followed by 'A' instead of a low
  // surrogate.
  const Case cases[] = {
      // Encodings.
      {"ascii", kProse, "us-ascii", "text-ascii"},
      {"utf-8",
       "Gr\xC3\xBC\xC3\x9F"
       "e aus K\xC3\xB6ln, sagte sie.\nUnd ging.\n",
       "utf-8", "text-utf8"},
      {"utf-8 mark", "\xEF\xBB\xBF" + kProse, "utf-8", "text-utf8"},
      {"utf-16le mark", "\xFF\xFE"s + Utf16Le(kProse), "utf-16le", "text-utf16"},
      {"utf-16be by shape", Utf16Be(kProse), "utf-16be", "text-utf16"},
      {"utf-32le mark",
       "\xFF\xFE\0\0"s +
           [] {
             // Each character becomes four bytes, lowest first. The mark before them begins with
             // FF FE, the whole UTF-16LE mark, so testing for the shorter mark first would give
             // the wrong encoding. The lambda needs no capture because kProse has static storage.
             std::string s;
             for (char c : kProse) s += std::string{c, '\0', '\0', '\0'};
             return s;
           }(),
       "utf-32le", "text-utf32"},
      {"latin-1",
       "Caf\xE9 cr\xE8me br\xFBl\xE9"
       "e, s'il vous pla\xEEt.\nMerci.\n",
       "iso-8859-1", "text-8bit"},
      {"windows-1252", "\x93Quoted\x94 and \x96 dashed text in a letter.\nRegards.\n",
       "windows-1252", "text-8bit"},
      {"ebcdic", Ebcdic(Repeat("this is a record of data in an old mainframe file.\n", 4)),
       "ebcdic", "text-ebcdic", ""},
      // Line endings.
      {"crlf", "first line\r\nsecond line\r\n", "us-ascii", "text-ascii", "CRLF"},
      {"cr", "first line\rsecond line\r", "us-ascii", "text-ascii", "CR"},
      {"mixed", "first line\r\nsecond line\nthird\n", "us-ascii", "text-ascii", "mixed"},
      {"one line", "no line end at all", "us-ascii", "text-ascii", ""},
      // Not text.
      {"zero bytes", "text\0with a zero byte in the middle of it\n"s, "binary", ""},
      {"control bytes", "text\x01\x02\x03 with controls\n", "binary", ""},
      {"broken utf-16", "\xFF\xFE"s + "\x00\xD8"s + "A\0"s, "binary", ""},
      // Data.
      {"json", "{\"name\": \"x\", \"list\": [1, 2.5e3, true, null], \"o\": {}}\n", "us-ascii",
       "text-json"},
      {"json cut", "[1, 2, 3, " + Repeat("4, ", 30000), "us-ascii", "text-json", ""},
      {"json lines", "{\"a\": 1}\n{\"a\": 2}\n{\"a\": 3}\n", "us-ascii", "text-jsonl"},
      {"geojson", "{\"type\": \"FeatureCollection\", \"features\": []}\n", "us-ascii",
       "text-geojson"},
      {"not json", "{\"a\": 1,, }\n", "us-ascii", "text-ascii"},
      {"csv", "id,name,price\n1,apple,0.5\n2,pear,0.75\n3,\"fig, dried\",2\n", "us-ascii",
       "text-csv"},
      {"tsv", "id\tname\tprice\n1\tapple\t0.5\n2\tpear\t0.75\n", "us-ascii", "text-tsv"},
      {"pem", "-----BEGIN CERTIFICATE-----\nMIIBszCCAVmgAwIBAgIU\n-----END CERTIFICATE-----\n",
       "us-ascii", "text-pem"},
      {"intel hex", ":10010000214601360121470136007EFE09D2190140\n:00000001FF\n", "us-ascii",
       "text-ihex"},
      {"s-records",
       "S00600004844521B\nS1130000285F245F2212226A000424290008237C2A\n"
       "S9030000FC\n",
       "us-ascii", "text-srec"},
      {"uuencode",
       "begin 644 a.bin\nM5&AE('%U:6-K(&)R;W=N(&9O>\"!J=6UP<R!O=F5R('1H92!L87IY(&1O\n`\nend\n",
       "us-ascii", "text-uuencode"},
      {"base64",
       Repeat("VGhlIHF1aWNrIGJyb3duIGZveCBqdW1wcyBvdmVyIHRoZSBsYXp5IGRvZy4gSXQgd2Fz\n", 6),
       "us-ascii", "text-base64"},
      // Markup and documents.
      {"xml", "<?xml version=\"1.0\"?>\n<catalog><book id=\"1\"/></catalog>\n", "us-ascii",
       "text-xml"},
      {"svg", "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>\n",
       "us-ascii", "text-svg"},
      {"rss", "<?xml version=\"1.0\"?>\n<!-- feed -->\n<rss version=\"2.0\"><channel/></rss>\n",
       "us-ascii", "text-rss"},
      {"html", "<!DOCTYPE html>\n<html><head><title>x</title></head><body></body></html>\n",
       "us-ascii", "text-html"},
      {"latex", "\\documentclass{article}\n\\begin{document}\nHello.\n\\end{document}\n",
       "us-ascii", "text-latex"},
      {"troff", ".TH SORN 1\n.SH NAME\nsorn \\- identify files\n.SH SYNOPSIS\n.B sorn\n",
       "us-ascii", "text-troff"},
      {"markdown", "# Title\n\nSome *text* and a [link](http://x).\n\n- one\n- two\n", "us-ascii",
       "text-markdown"},
      {"rst", "Title\n=====\n\nSome text::\n\n    code\n\n.. note:: careful\n", "us-ascii",
       "text-rst"},
      {"diff", "--- a/x.c\n+++ b/x.c\n@@ -1,2 +1,2 @@\n-old\n+new\n", "us-ascii", "text-diff"},
      // Mail, calendars, subtitles.
      {"mail",
       "From: a@example.org\nTo: b@example.org\nSubject: hi\nDate: Mon, 1 Jan 2024\n\nBody\n",
       "us-ascii", "text-mail"},
      {"mbox",
       "From a@example.org Mon Jan  1 00:00:00 2024\nFrom: a@example.org\nSubject: x\n\nB\n",
       "us-ascii", "text-mbox"},
      {"vcard", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A Person\r\nEND:VCARD\r\n", "us-ascii",
       "text-vcard", "CRLF"},
      {"icalendar",
       "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nEND:VEVENT\r\n"
       "END:VCALENDAR\r\n",
       "us-ascii", "text-icalendar", "CRLF"},
      {"srt", "1\n00:00:01,000 --> 00:00:02,000\nHello\n\n2\n00:00:03,000 --> 00:00:04,000\nBye\n",
       "us-ascii", "text-srt"},
      {"webvtt", "WEBVTT\n\n00:01.000 --> 00:02.000\nHello\n", "us-ascii", "text-webvtt"},
      // Configuration.
      {"yaml", "---\nname: sorn\nversion: 1\nitems:\n  - a\n  - b\n", "us-ascii", "text-yaml"},
      {"toml", "[package]\nname = \"sorn\"\nversion = \"1.0\"\n\n[deps]\nx = 1\n", "us-ascii",
       "text-toml"},
      {"ini", "[section]\nkey=value\nother=thing\n\n[more]\na=b\n", "us-ascii", "text-ini"},
      {"makefile", "all: sorn\n\nsorn: main.o\n\t$(CC) -o $@ $^\n\n.PHONY: all\n", "us-ascii",
       "text-makefile"},
      {"cmake", "cmake_minimum_required(VERSION 3.16)\nproject(x CXX)\nadd_executable(x x.cc)\n",
       "us-ascii", "text-cmake"},
      // A module: commands and its own documentation, no project.
      {"cmake module",
       "#[=======[.rst:\nFindX\n-----\n\n.. command:: find_x\n\n.. note:: old\n#]=======]\n"
       "include(Other)\nif(UNIX)\n  set(CMAKE_X_EXT .o)\nelse()\n  set(CMAKE_X_EXT .obj)\n"
       "endif()\n",
       "us-ascii", "text-cmake"},
      // CMake's documentation of a command, with it in the examples.
      {"cmake help page",
       "function\n--------\n\n.. code-block:: cmake\n\n  function(<name> [<arg1> ...])\n"
       "    set(CMAKE_X 1)\n  endfunction()\n\n.. versionadded:: 3.7\n",
       "us-ascii", "text-rst"},
      // Scripts and source code.
      {"sh shebang", "#!/bin/sh\necho hi\n", "us-ascii", "text-sh-script"},
      {"env python", "#!/usr/bin/env python3\nprint('hi')\n", "us-ascii", "text-python-script"},
      {"c", "#include <stdio.h>\n\nint main(void) {\n  printf(\"hi\\n\");\n  return 0;\n}\n",
       "us-ascii", "text-c"},
      {"python",
       "import os\n\ndef main():\n    if __name__ == '__main__':\n        print(os.sep)\n"
       "    return None\n",
       "us-ascii", "text-python"},
      {"go",
       "package main\n\nimport (\n\t\"fmt\"\n)\n\nfunc main() {\n\tx := 1\n\tfmt.Println(x)\n}\n",
       "us-ascii", "text-go"},
      {"ruby library",
       "# frozen_string_literal: true\nrequire \"date\"\nrequire_relative \"csv/row\"\n\n"
       "class CSV\n  attr_reader :line\nend\n",
       "us-ascii", "text-ruby"},
      {"perl module",
       "package Bench;\n\nuse strict;\nour $VERSION = '1.0';\n\n1;\n__END__\n\n=head1 NAME\n",
       "us-ascii", "text-perl"},
      {"tcl",
       "package require Tcl 8.6\nnamespace eval ::x {\n  proc hello {name} {\n"
       "    global greeting\n    puts \"$greeting $name\"\n  }\n}\n",
       "us-ascii", "text-tcl"},
      {"sql",
       "CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(20));\n"
       "INSERT INTO t VALUES (1, 'a');\nSELECT name FROM t WHERE id = 1;\n",
       "us-ascii", "text-sql"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cut JSON sample is 10 + 3 * 30000 = 90010 bytes and never closes its array. Claiming 100
    // bytes more says that the file goes on, so the missing end is no error; the other rows are
    // passed as complete files.
    const TextVerdict v =
        ClassifyText(c.bytes, c.bytes.size() + (std::string(c.name) == "json cut" ? 100 : 0));
    EXPECT_EQ(text::EncodingName(v.encoding), c.encoding);
    // Whether a sample counts as text is derived from the expected encoding, so the two cannot
    // disagree in a row.
    EXPECT_EQ(v.text, std::string(c.encoding) != "binary");
    // No format is checked for a sample that is not text.
    if (!v.text) continue;
    EXPECT_EQ(v.format.id, c.id);
    EXPECT_EQ(v.line_endings, c.line_endings);
    // The wording of type and mime is left open; a recognised format must merely have both.
    EXPECT_FALSE(v.format.type.empty());
    EXPECT_FALSE(v.format.mime.empty());
  }
}

// Make against shell: which of the two the lines at the top level show. A
// recipe is shell and leans neither way; "NAME = value" is make's or a
// configuration file's, not shell's.
TEST(TextLayer, MakeAgainstShellByTheLinesOnlyOneCanHold) {
  // The two answers are separate because both may be false: the lines may show neither language,
  // or mix them. No row expects both to be true.
  struct Row {
    const char* name;
    const char* text;
    bool make, shell;
  };
  // In the last row ":=" speaks for make and "if [" for shell, so neither is answered. The
  // configuration row has plain assignments alone, which do not suffice for make. In the first row
  // the shell keywords stand in tab-indented recipes and must not count against make.
  const Row rows[] = {
      {"rules with recipes that run shell",
       "install:\n\tif [ -d \"$(DESTDIR)\" ]; then \\\n\t  cp x $(DESTDIR); \\\n\tfi\n\n"
       "check:\n\t@case \"$(OS)\" in \\\n\t  Linux) echo ok ;; \\\n\tesac\n",
       true, false},
      {"a fragment of variables and conditionals",
       "export PATH := $(HOME)/bin:$(PATH)\nSHELL = /bin/bash\nifneq ($(V),1)\nQ = @\nendif\n"
       "define run\n\techo $(1)\nendef\n",
       true, false},
      {"make's functions", "py_libdir = $(call py_sitename,$(1))\n$(eval $(call rule,x))\n", true,
       false},
      {"special targets and pattern rules", ".PHONY: all\n%.o: %.c\n", true, false},
      {"a script",
       "if [ -z \"$CC\" ]; then\n  CC=gcc\nfi\ncase \"$1\" in\n  clean) rm -rf b ;;\nesac\n", false,
       true},
      {"shell functions", "build() {\n  local x=$1\n}\nfunction clean {\n  :\n}\n", false, true},
      {"a loop", "for f in *.c; do\n  cc -c \"$f\"\ndone\n", false, true},
      {"configuration only", "name = sorn\nversion = 1\n", false, false},
      {"both at once", "CFLAGS := -O2\nif [ -n \"$DEBUG\" ]; then\n  echo x\nfi\n", false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const text::MakeShell m = text::MakeAgainstShell(text::Lines(row.text, 1000));
    // The three fields are printed on failure to show which count tipped the verdict.
    EXPECT_EQ(m.Make(), row.make) << m.make << " " << m.assignments << " " << m.shell;
    EXPECT_EQ(m.Shell(), row.shell) << m.make << " " << m.assignments << " " << m.shell;
  }
  // A fragment of make's lines is a Makefile without the model's help, and
  // a script is never one.
  const std::string fragment =
      "include ../config.mk\nCFLAGS += -Wall\nLDLIBS := -lm\nifdef DEBUG\nCFLAGS += -g\nendif\n";
  EXPECT_EQ(ClassifyText(fragment, fragment.size()).format.id, "text-makefile");
  // The closing export line could stand in a makefile as well, so the loop has to settle it.
  const std::string script = "for f in *.c; do\n  echo \"$f\"\ndone\nexport CC\n";
  // Rules out the makefile answer without fixing which format the script gets instead.
  EXPECT_NE(ClassifyText(script, script.size()).format.id, "text-makefile");
}

TEST(TextLayer, NothingReadIsNotText) {
  // With no bytes there is no evidence for any encoding, and the verdict is binary rather than
  // empty ASCII text.
  const TextVerdict v = ClassifyText("", 0);
  EXPECT_FALSE(v.text);
  EXPECT_EQ(v.encoding, text::Encoding::kBinary);
}

// A sample that ends inside a multi-byte character is cut, not broken.
TEST(TextLayer, ACutCharacterAtTheEndOfTheSampleIsStillText) {
  // Each repeat is 8 valid UTF-8 bytes. The final 0xC3 opens a two-byte character whose second
  // byte is absent, giving 801 bytes in all.
  const std::string text = Repeat(
                               "Gr\xC3\xBC\xC3\x9F"
                               "e\n",
                               100) +
                           "\xC3";
  // The claimed size, 802, is one more than the sample, which places the missing byte beyond the
  // sample's end rather than in a damaged file.
  const TextVerdict v = ClassifyText(text, text.size() + 1);
  EXPECT_TRUE(v.text);
  EXPECT_EQ(v.encoding, text::Encoding::kUtf8);
}

}  // namespace
}  // namespace sorn
