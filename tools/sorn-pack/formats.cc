/*
 * Gathers the type, extension and MIME type of definitions from packs and source files into one
 * table without repeats. RunFormats has CollectFormats read the inputs, prints the diagnostics,
 * and writes the table only when none of them is an error. Both kinds of input end as escaped
 * text, so a pack and its sources can give equal rows and fall together.
 */
#include "formats.h"

#include <algorithm>
#include <filesystem>

#include "atomic_file.h"
#include "pack/pack_reader.h"
#include "source_parser.h"
#include "text/text_codec.h"

namespace sorn::packtool {
namespace {

bool IsSourceInput(const std::string& input) {
  // With an error code, a path that does not exist yields false instead of an exception; its
  // extension then decides.
  std::error_code ec;
  return std::filesystem::is_directory(input, ec) ||
         std::filesystem::path(input).extension() == ".toml";
}

std::string Readable(const std::optional<std::string>& v) { return v ? text::Escape(*v) : ""; }

// A bare | would end the Markdown cell, so a|b is written as a\|b.
std::string Cell(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '|') out += '\\';
    out.push_back(c);
  }
  return out;
}

}  // namespace

std::vector<FormatRow> CollectFormats(const std::vector<std::string>& inputs, Diagnostics* diags) {
  std::vector<FormatRow> rows;
  auto add = [&rows](FormatRow row) {
    // A linear search over the rows so far keeps the first of equal rows in its place.
    if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(std::move(row));
  };
  for (const std::string& input : inputs) {
    if (IsSourceInput(input)) {
      Sources sources;
      ParseSourcePaths({input}, &sources, diags);
      for (const SourceDefinition& sd : sources.definitions) {
        add({Readable(sd.def.field(pack::Tag::kType)), Readable(sd.def.field(pack::Tag::kExt)),
             Readable(sd.def.field(pack::Tag::kMime))});
      }
      continue;
    }
    std::string bytes, error;
    if (!ReadPackFile(input, &bytes, &error)) {
      diags->Error(Location{input}, "cannot read the pack: " + error.substr(error.find(": ") + 2));
      continue;
    }
    const auto set = ParseDefsPack(std::move(bytes));
    for (int32_t i = 1; i <= set->read_count(); ++i) {
      auto field = [&](pack::Tag tag) {
        const ByteView* v = set->Info(i, tag);
        return v ? text::Escape(*v) : std::string();
      };
      add({field(pack::Tag::kType), field(pack::Tag::kExt), field(pack::Tag::kMime)});
    }
  }
  return rows;
}

void PrintFormats(const std::vector<FormatRow>& rows, bool markdown, std::ostream& out) {
  if (markdown) {
    out << "| Type | Extension | MIME type |\n|---|---|---|\n";
    for (const FormatRow& r : rows) {
      out << "| " << Cell(r.type) << " | " << Cell(r.ext) << " | " << Cell(r.mime) << " |\n";
    }
    return;
  }
  for (const FormatRow& r : rows) out << r.type << "\t" << r.ext << "\t" << r.mime << "\n";
}

int RunFormats(const std::vector<std::string>& inputs, bool markdown, bool sorted,
               std::ostream& out, std::ostream& err) {
  Diagnostics diags;
  std::vector<FormatRow> rows = CollectFormats(inputs, &diags);
  diags.Print(err);
  if (diags.has_errors()) return 1;
  if (sorted) {
    // Rows with equal type and extension but different MIME types keep the order of the inputs.
    std::stable_sort(rows.begin(), rows.end(), [](const FormatRow& a, const FormatRow& b) {
      return std::tie(a.type, a.ext) < std::tie(b.type, b.ext);
    });
  }
  PrintFormats(rows, markdown, out);
  return 0;
}

}  // namespace sorn::packtool
