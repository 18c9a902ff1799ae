/*
 * Turns a parsed pack into TOML text: an opening comment, then one [[def]] table per definition
 * read, in index order. RunDump reads and parses the file, DumpDefinitions builds the whole text
 * in memory, and only then is it printed or written. Findings from CheckDefinitions are gathered
 * first, so that each can stand as a comment above its definition. Pattern and string blocks that
 * split into whole records become lists; others are kept as raw hex, so that their bytes are not
 * lost.
 */
#include "dump.h"

#include <cctype>

#include "atomic_file.h"
#include "blocks.h"
#include "check.h"
#include "pack/pack_format.h"
#include "pack/pack_reader.h"
#include "text/text_codec.h"

namespace sorn::packtool {
namespace {

struct FieldKey {
  pack::Tag tag;
  const char* key;
};
// The order of docs/definitions.md and of the writer.
constexpr FieldKey kFieldKeys[] = {
    {pack::Tag::kType, "type"}, {pack::Tag::kExt, "ext"},   {pack::Tag::kMime, "mime"},
    {pack::Tag::kName, "name"}, {pack::Tag::kTag, "tag"},   {pack::Tag::kFnum, "fnum"},
    {pack::Tag::kRurl, "url"},  {pack::Tag::kUser, "user"}, {pack::Tag::kMail, "mail"},
    {pack::Tag::kHome, "home"}, {pack::Tag::kRem, "remark"}};

// Text when at least three bytes in four are printable ASCII and some are
// letters or digits; hex otherwise.
bool ReadsAsText(ByteView b) {
  size_t plain = 0;
  bool word = false;
  for (char c : b) {
    // std::isalnum needs a value in the range of unsigned char, so a byte from 0x80 up may not
    // reach it as a negative char.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) ++plain;
    word = word || std::isalnum(u);
  }
  // Of 8 bytes, 6 printable ones give 24 >= 24 and pass, while 5 give 20 and fall to hex. An empty
  // value passes and is written as empty text.
  return b.empty() || (word && plain * 4 >= b.size() * 3);
}

std::string BytesValue(ByteView bytes, bool allow_text) {
  if (allow_text && ReadsAsText(bytes)) return "text = " + TomlString(text::Escape(bytes));
  return "hex = \"" + text::Hex(bytes) + "\"";
}

// A lone item under 60 characters stays on the key's line; otherwise each item has its own line,
// with the comma after the last one that TOML allows in arrays.
void List(std::string* out, const char* key, const std::vector<std::string>& items) {
  *out += key;
  if (items.empty()) {
    *out += " = []\n";
  } else if (items.size() == 1 && items[0].size() < 60) {
    *out += " = [ " + items[0] + " ]\n";
  } else {
    *out += " = [\n";
    for (const std::string& item : items) *out += "  " + item + ",\n";
    *out += "]\n";
  }
}

}  // namespace

// Takes the first form that fits: plain text goes in double quotes; a\x00 becomes 'a\x00', as a
// literal string leaves backslashes alone; text that also holds a single quote goes in double
// quotes with its backslashes and double quotes escaped.
std::string TomlString(std::string_view readable) {
  // The readable form holds no control character, so only the quotes and the
  // backslash decide between a basic and a literal string.
  const bool has_backslash = readable.find('\\') != std::string_view::npos;
  const bool has_double = readable.find('"') != std::string_view::npos;
  if (!has_backslash && !has_double) return "\"" + std::string(readable) + "\"";
  if (readable.find('\'') == std::string_view::npos) return "'" + std::string(readable) + "'";
  std::string s = "\"";
  for (char c : readable) {
    if (c == '\\' || c == '"') s.push_back('\\');
    s.push_back(c);
  }
  return s + "\"";
}

std::string DumpDefinitions(const DefinitionSet& set, std::string_view origin) {
  std::string out = "# Definitions of " + std::string(origin) + ": " +
                    std::to_string(set.read_count()) +
                    (set.read_count() == 1 ? " definition" : " definitions") + ".\n";
  if (set.declared_count() != set.read_count()) {
    out += "# The header declares " + std::to_string(set.declared_count()) +
           "; the definitions past those read stay empty.\n[pack]\ncount = " +
           std::to_string(set.declared_count()) + "\n";
  }
  // One slot more than there are definitions, as indexes run from 1; slot 0 takes findings on the
  // pack as a whole.
  std::vector<std::vector<std::string>> notes(static_cast<size_t>(set.read_count()) + 1);
  for (const Finding& f : CheckDefinitions(set))
    notes[static_cast<size_t>(f.definition)].push_back(f.message);

  for (int32_t i = 1; i <= set.read_count(); ++i) {
    const Definition& d = set.at(i);
    out += "\n";
    for (const std::string& note : notes[static_cast<size_t>(i)]) out += "# " + note + "\n";
    out += "[[def]]\n";
    for (const FieldKey& fk : kFieldKeys) {
      const ByteView* value = set.Info(i, fk.tag);
      // Type and extension get a line even when the pack lacks them, with a comment that tells a
      // missing field from an empty one; other missing fields are left out.
      const bool required = fk.tag == pack::Tag::kType || fk.tag == pack::Tag::kExt;
      if (!value && !required) continue;
      out += std::string(fk.key) + " = ";
      if (!value) {
        out += "\"\"  # no such field in the pack\n";
      } else if (fk.tag == pack::Tag::kFnum && value->size() == 4) {
        // Four bytes are read as a little-endian number: 2A 00 00 00 gives 42. An fnum field of
        // another length is written as escaped text.
        out += std::to_string(ReadLE32(*value, 0)) + "\n";
      } else {
        out += TomlString(text::Escape(*value)) + "\n";
      }
    }

    std::vector<PatternRecord> patterns;
    std::string problem;
    if (SplitPatterns(d.patterns, &patterns, &problem)) {
      std::vector<std::string> items;
      items.reserve(patterns.size());
      for (const PatternRecord& p : patterns) {
        items.push_back("{ offset = " + std::to_string(p.offset) + ", " +
                        BytesValue(p.bytes, true) + " }");
      }
      List(&out, "patterns", items);
    } else {
      out += "# The pattern block is not a run of whole records: " + problem + ".\n";
      out += "pattern_block = \"" + text::Hex(d.patterns) + "\"\n";
    }

    std::vector<StringRecord> strings;
    // This goes straight to the next definition, so output added below the strings would be
    // skipped for a definition without them.
    if (d.strings.empty()) continue;
    if (SplitStrings(d.strings, &strings, &problem)) {
      std::vector<std::string> items;
      for (const StringRecord& record : strings) {
        const ByteView s = record.bytes;
        // Upper-case-invariant strings are what build writes; any other is
        // kept byte for byte (it can never match).
        if (text::IsUpperCaseInvariant(s)) {
          items.push_back("{ " + BytesValue(s, true) + " }");
        } else {
          items.push_back("{ " + BytesValue(s, false) + ", verbatim = true }");
        }
      }
      List(&out, "strings", items);
    } else {
      out += "# The string block is not a run of whole records: " + problem + ".\n";
      out += "string_block = \"" + text::Hex(d.strings) + "\"\n";
    }
  }
  return out;
}

int RunDump(const std::string& path, const std::string& output, std::ostream& out,
            std::ostream& err) {
  std::string bytes, error;
  if (!ReadPackFile(path, &bytes, &error)) {
    err << "sorn-pack: " << error << "\n";
    return 2;
  }
  const auto set = ParseDefsPack(std::move(bytes));
  const std::string readable = DumpDefinitions(*set, path);
  if (output.empty()) {
    out << readable;
    return 0;
  }
  if (!WriteFileAtomically(output, readable, &error)) {
    err << "sorn-pack: " << error << "\n";
    return 2;
  }
  return 0;
}

}  // namespace sorn::packtool
