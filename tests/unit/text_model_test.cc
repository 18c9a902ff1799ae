// The committed text model on small texts of known formats, the structure
// that decides before it, and how its confidence is reported.
#include <gtest/gtest.h>

#include <string>

#include "text/model.h"
#include "text/text_layer.h"

namespace sorn {
namespace {

struct Case {
  const char* name;
  const char* text;
  const char* id;
};

// Texts without the marks the exact checks look for: the model names them.
TEST(TextModel, NamesCommonFormatsWithoutMarks) {
  const Case kCases[] = {
      {"css",
       "/* layout */\nbody {\n  margin: 0;\n  font-family: sans-serif;\n}\n"
       ".nav a:hover {\n  color: #336699;\n  text-decoration: underline;\n}\n",
       "text-css"},
      {"lua",
       "-- a queue\nlocal Queue = {}\nQueue.__index = Queue\n\n"
       "function Queue.new()\n  return setmetatable({first = 1, last = 0}, Queue)\nend\n\n"
       "function Queue:push(v)\n  self.last = self.last + 1\n  self[self.last] = v\nend\n"
       "return Queue\n",
       "text-lua"},
      {"go",
       "// Package ring keeps the last n values.\npackage ring\n\nimport \"sync\"\n\n"
       "type Ring struct {\n\tmu   sync.Mutex\n\tvals []int\n}\n\n"
       "func (r *Ring) Add(v int) {\n\tr.mu.Lock()\n\tdefer r.mu.Unlock()\n"
       "\tr.vals = append(r.vals, v)\n}\n",
       "text-go"},
      {"rust",
       "//! Parsing of headers.\nuse std::collections::HashMap;\n\n"
       "pub struct Headers {\n    map: HashMap<String, String>,\n}\n\n"
       "impl Headers {\n    pub fn get(&self, k: &str) -> Option<&String> {\n"
       "        self.map.get(k)\n    }\n}\n",
       "text-rust"},
      {"perl module",
       "package Text::Trim;\nuse strict;\nuse warnings;\n\nour $VERSION = '1.02';\n\n"
       "sub trim {\n    my ($s) = @_;\n    $s =~ s/^\\s+|\\s+$//g;\n    return $s;\n}\n\n1;\n",
       "text-perl"},
      {"c",
       "/* ring buffer */\n#include <stdlib.h>\n#include <string.h>\n\n"
       "struct ring {\n\tsize_t head, tail;\n\tchar *buf;\n};\n\n"
       "int ring_init(struct ring *r, size_t n)\n{\n\tr->buf = malloc(n);\n"
       "\tif (!r->buf)\n\t\treturn -1;\n\tr->head = r->tail = 0;\n\treturn 0;\n}\n",
       "text-c"},
      {"markdown readme",
       "# fastq-tools\n\nSmall tools for FASTQ files.\n\n## Install\n\n"
       "```\nmake && make install\n```\n\nSee [the manual](doc/manual.md) for "
       "the options; `fq-count` prints the number of reads.\n",
       "text-markdown"},
      {"sql",
       "-- schema for the catalogue\nCREATE TABLE items (\n  id INTEGER PRIMARY KEY,\n"
       "  name VARCHAR(80) NOT NULL,\n  price NUMERIC(10,2)\n);\n\n"
       "CREATE INDEX items_name ON items (name);\n"
       "INSERT INTO items (name, price) VALUES ('pen', 1.50);\n",
       "text-sql"},
      {"latex",
       "% chapter two\n\\chapter{Methods}\\label{ch:methods}\n\n"
       "We measured \\emph{every} sample twice \\cite{smith2020}.\n\n"
       "\\begin{itemize}\n  \\item first\n  \\item second\n\\end{itemize}\n",
       "text-latex"},
      {"go module",
       "module github.com/spool-tools/spool\n\ngo 1.19\n\nrequire (\n"
       "\tgithub.com/spf13/cobra v1.6.1\n\tgolang.org/x/sys v0.4.0\n)\n\n"
       "require github.com/inconshreveable/mousetrap v1.0.1 // indirect\n",
       "text-gomod"},
      // Keys and sections, as INI has them: the model tells the unit, whose
      // licence comment reads like a script's.
      {"systemd unit",
       "#  SPDX-License-Identifier: LGPL-2.1-or-later\n#\n#  This file is part of the spool "
       "tools.\n\n[Unit]\nDescription=Periodic cleanup of the spool\nAfter=network.target\n\n"
       "[Service]\nType=oneshot\nExecStart=/usr/sbin/spool-clean --older 7d\nNice=10\n\n"
       "[Install]\nWantedBy=multi-user.target\n",
       "text-systemd"},
      {"r",
       "# fit a line to the iris data\nlibrary(stats)\ndata(iris)\n"
       "fit <- lm(Sepal.Length ~ Petal.Width, data = iris)\nsummary(fit)\n"
       "plot(iris$Petal.Width, iris$Sepal.Length)\nabline(fit, col = \"red\")\n",
       "text-r"},
      {"lintian overrides",
       "# The manual pages are generated.\n"
       "spool-tools: manpage-has-errors-from-man [usr/share/man/man1/spool-clean.1.gz:12]\n"
       "spool-tools binary: spelling-error-in-binary recieve receive [usr/bin/spool-clean]\n",
       "text-lintian"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const TextVerdict v = ClassifyText(c.text, std::string(c.text).size());
    EXPECT_EQ(v.format.id, c.id);
    EXPECT_TRUE(v.model_ran);
    EXPECT_GT(v.confidence, 0.0f);
    EXPECT_LE(v.confidence, 1.0f);
  }
}

// Structure decides where it is exact; the model does not run.
TEST(TextModel, StructureDecidesBeforeTheModel) {
  const Case kCases[] = {
      {"json holding a key",
       "{\"name\": \"tls\", \"key\": \"-----BEGIN PRIVATE KEY-----\\nMIIB\\n-----END PRIVATE "
       "KEY-----\\n\"}\n",
       "text-json"},
      {"bare %!", "%!\n/inch {72 mul} def\nnewpath 1 inch 1 inch moveto showpage\n",
       "text-postscript"},
      {"packages file",
       "Package: zlib1g\nVersion: 1:1.2.13\nArchitecture: amd64\nDepends: libc6 (>= 2.14)\n"
       "Description: compression library\n runtime\n\nPackage: zstd\nVersion: 1.5.4\n",
       "text-deb822"},
      {"front matter",
       "---\ntitle: Release notes\nlayout: post\n---\n\n# Release notes\n\n- faster start\n"
       "- [docs](docs/index.md) updated\n",
       "text-markdown"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const TextVerdict v = ClassifyText(c.text, std::string(c.text).size());
    EXPECT_EQ(v.format.id, c.id);
    EXPECT_FALSE(v.model_ran);
    EXPECT_EQ(v.confidence, 1.0f);
  }
}

// A mail-like YAML or prose is no field list of Debian's.
TEST(TextModel, Deb822NeedsDebiansFields) {
  const std::string yaml = "Name: web\nPort: 80\nHosts: all\n";
  EXPECT_NE(ClassifyText(yaml, yaml.size()).format.id, "text-deb822");
  const std::string mail = "From: a@example.org\nTo: b@example.org\nSubject: hi\n\nhello\n";
  EXPECT_NE(ClassifyText(mail, mail.size()).format.id, "text-deb822");
}

// Unsure is said: prose stays generic, with the probability of plain text.
TEST(TextModel, ProseStaysGeneric) {
  const std::string prose =
      "Thanks to everyone who sent reports this year. The next meeting is on\n"
      "Tuesday at the library; bring the notes from last time and a friend.\n";
  const TextVerdict v = ClassifyText(prose, prose.size());
  EXPECT_EQ(v.format.id, "text-ascii");
  EXPECT_TRUE(v.model_ran);
  EXPECT_EQ(v.model.format, 0);
  EXPECT_FLOAT_EQ(v.confidence, v.model.probability[0]);
}

TEST(TextModel, ExplainNamesTokensOfTheText) {
  const std::string go =
      "package main\n\nimport \"fmt\"\n\nfunc main() {\n\tfmt.Println(\"hi\")\n}\n";
  const text::ModelGuess g = text::GuessTextFormat(go, text::AllModelFormats(), true);
  EXPECT_EQ(g.id, "text-go");
  ASSERT_GT(g.feature_count, 0);
  for (int i = 0; i < g.feature_count; ++i) {
    const text::ModelFeature& f = g.features[static_cast<size_t>(i)];
    EXPECT_NE(go.find(f.token), std::string::npos) << f.token;
    EXPECT_GT(f.weight, 0.0f);
  }
  // Without explain nothing is kept.
  EXPECT_EQ(text::GuessTextFormat(go, text::AllModelFormats(), false).feature_count, 0);
}

// The formats the exact checks rule out are never the model's answer.
TEST(TextModel, ExcludedFormatsAreNeverAnswered) {
  const std::string broken_json = "{\"a\": 1, \"b\": [1, 2,, 3], \"c\": {\"d\": true}}\n";
  text::ModelFormats allowed = text::AllModelFormats();
  const int json = text::ModelFormatIndex("text-json");
  ASSERT_GE(json, 0);
  allowed.reset(static_cast<size_t>(json));
  const text::ModelGuess g = text::GuessTextFormat(broken_json, allowed, false);
  EXPECT_NE(g.format, json);
  EXPECT_EQ(g.probability[static_cast<size_t>(json)], 0.0f);
  EXPECT_EQ(text::GuessTextFormat("", allowed, false).format, 0);
}

}  // namespace
}  // namespace sorn
