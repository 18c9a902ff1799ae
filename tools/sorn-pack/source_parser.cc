/*
 * Turns TOML source text into the definitions that the pack writer takes. Paths are expanded to
 * files, each file is read and handed to a Parser, which shifts the non-ASCII characters, lets
 * toml++ build a tree, shifts the strings back and walks the tables. Results of all files gather
 * in one Sources, in reading order. Problems go first to a list private to the file, which is
 * sorted by position before it reaches the caller. A definition is stored even when errors were
 * reported for it, so callers must consult the diagnostics before using the result.
 */
#include "source_parser.h"

#include <toml++/toml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "atomic_file.h"
#include "text/text_codec.h"

namespace sorn::packtool {
namespace {

namespace fs = std::filesystem;

// Ties a TOML key to the field it fills. Definition looks keys up in the table below, so a new
// text field needs a row there and its name in kDefKeys.
struct TextKey {
  const char* key;
  pack::Tag tag;
};
// The readable keys of the text fields, in the order the writer stores them.
constexpr TextKey kTextKeys[] = {{"type", pack::Tag::kType}, {"ext", pack::Tag::kExt},
                                 {"mime", pack::Tag::kMime}, {"name", pack::Tag::kName},
                                 {"tag", pack::Tag::kTag},   {"url", pack::Tag::kRurl},
                                 {"user", pack::Tag::kUser}, {"mail", pack::Tag::kMail},
                                 {"home", pack::Tag::kHome}, {"remark", pack::Tag::kRem}};

// Serves only the "unknown key" message; what is accepted is decided by kTextKeys and the branches
// in Definition, so keep the three in step.
constexpr char kDefKeys[] =
    "type, ext, mime, name, tag, fnum, url, user, mail, home, remark, patterns, strings, "
    "pattern_block, string_block";

// toml++ 3.3 tells whether a non-ASCII character is blank through a table
// whose lookup ends in __builtin_unreachable for most of U+00A1..U+0499,
// U+2F0E..U+3307 and U+FBA6..U+FEFE; it asks at the start of a line, after a
// value, in a quoted key and after a line-ending backslash, so an "é" there
// is undefined behaviour. The parser therefore sees every character from
// U+0080 to U+FFFF moved to plane 16 (U+100080..U+10FFFF), which the table
// answers at once, and strings, keys and messages are moved back after
// parsing. A character stays one character, so lines and columns stand. A
// source holding a plane-16 character of its own is refused.
constexpr char32_t kTomlShift = 0x100000;

// False, with the byte offset of the character, when `text` holds a plane-16
// character of its own.
bool ShiftForToml(std::string_view text, std::string* out, size_t* refused_at) {
  out->clear();
  // Shifted characters take four bytes where they took two or three, so the text grows. For
  // example "é" (U+00E9, bytes C3 A9) becomes U+1000E9, bytes F4 80 83 A9. The reserve is an
  // estimate; the string still grows if needed.
  out->reserve(text.size() + text.size() / 2);
  for (size_t i = 0; i < text.size();) {
    size_t n = 0;
    const char32_t c = text::DecodeUtf8(text, i, &n);
    if (n <= 1) {  // ASCII, or malformed: passed through as it stands
      out->push_back(text[i++]);
      continue;
    }
    // Such a character could not be told from a shifted one afterwards: a U+1000E9 of the source's
    // own would come back as "é".
    if (c >= kTomlShift) {
      *refused_at = i;
      return false;
    }
    // Characters from U+10000 up to U+FFFFF stay as they are.
    text::AppendUtf8(c < 0x10000 ? c + kTomlShift : c, out);
    i += n;
  }
  return true;
}

std::string UnshiftFromToml(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    size_t n = 0;
    const char32_t c = text::DecodeUtf8(s, i, &n);
    // The bound starts at +0x80 because ASCII is never shifted, so U+100000 to U+10007F cannot
    // come from ShiftForToml.
    if (n == 4 && c >= kTomlShift + 0x80) {
      text::AppendUtf8(c - kTomlShift, &out);
    } else {
      // Where the decoder gives length 0, one byte is copied as it stands; without that the loop
      // would not advance.
      out.append(s.substr(i, n ? n : 1));
    }
    i += n ? n : 1;
  }
  return out;
}

// Rewrites string values in place, at any depth, and leaves source regions alone, so positions
// still hold. Keys stay shifted: the known ones are ASCII and compare equal anyway, and unknown
// ones only reach messages, which ParseSource shifts back.
void UnshiftStrings(toml::node& n) {
  if (toml::table* t = n.as_table()) {
    for (auto&& [key, value] : *t) UnshiftStrings(value);
  } else if (toml::array* a = n.as_array()) {
    for (toml::node& e : *a) UnshiftStrings(e);
  } else if (toml::value<std::string>* s = n.as_string()) {
    s->get() = UnshiftFromToml(s->get());
  }
}

// Walks one source text. Errors in the tree are reported and the walk goes on; only a refused
// character or a TOML syntax error ends it early. The file name is held by reference and must
// outlive the parser.
class Parser {
 public:
  Parser(const std::string& file, Sources* out, Diagnostics* diags)
      : file_(file), out_(out), diags_(diags) {}

  void Run(std::string_view text) {
    std::string shifted;
    size_t refused_at = 0;
    if (!ShiftForToml(text, &shifted, &refused_at)) {
      const std::string_view before = text.substr(0, refused_at);
      const size_t line_start = before.rfind('\n') + 1;  // npos + 1 is 0
      const auto column = std::count_if(before.begin() + line_start, before.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      });
      Error(
          Location{file_, static_cast<uint32_t>(std::count(before.begin(), before.end(), '\n') + 1),
                   static_cast<uint32_t>(column + 1)},
          "characters of plane 16 (U+100000..U+10FFFF, private use) are not allowed in sources");
      return;
    }
    toml::table root;
    try {
      root = toml::parse(shifted, file_);
    } catch (const toml::parse_error& e) {
      // toml++ stops at the first syntax error and gives no tree, so such a file yields this one
      // error and no definitions.
      Error(At(e.source()), std::string(e.description()));
      return;
    }
    // Must come before the walk: the codec, the length limits and the byte indexes given to AtChar
    // all work on the real text.
    UnshiftStrings(root);
    for (auto&& [key, node] : root) {
      if (key.str() == "def") {
        if (const toml::array* defs = node.as_array()) {
          for (const toml::node& d : *defs) {
            if (const toml::table* t = d.as_table()) {
              Definition(*t);
            } else {
              Error(At(d.source()), "each definition must be a [[def]] table");
            }
          }
        } else {
          Error(At(node.source(), key.source()),
                "write each definition as [[def]] (an array of tables), not [def]");
        }
      } else if (key.str() == "pack") {
        PackTable(node);
      } else {
        Error(At(key.source(), node.source()),
              "unknown top-level key '" + std::string(key.str()) +
                  "': definitions are [[def]] tables, pack settings go in [pack]");
      }
    }
  }

 private:
  Location At(const toml::source_region& r) const {
    return Location{file_, static_cast<uint32_t>(r.begin.line),
                    static_cast<uint32_t>(r.begin.column)};
  }
  Location At(const toml::source_region& r, const toml::source_region& fallback) const {
    return r.begin ? At(r) : At(fallback);
  }

  // The place of the character at byte `index` of a string value.
  Location AtChar(const toml::node& n, std::string_view value, size_t index) const {
    Location where = At(n.source());
    const toml::source_region& r = n.source();
    auto code_points = [](std::string_view s) {
      return static_cast<uint32_t>(std::count_if(s.begin(), s.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      }));
    };
    // The region includes the quotes but does not tell their kind, so the width decides. "abc" is
    // 5 columns wide for 3 characters, under 3 + 6, so one quote is skipped; with triple quotes it
    // is 9 wide and three are skipped. A value that spans lines keeps the place of its start.
    uint32_t quote = 1;
    if (r.end.line != r.begin.line) {
      quote = 3;
    } else {
      const uint32_t width = static_cast<uint32_t>(r.end.column - r.begin.column);
      const uint32_t inner = code_points(value);
      if (width >= inner + 6) quote = 3;
    }
    if (r.end.line == r.begin.line || quote == 1) {
      where.column += quote + code_points(value.substr(0, std::min(index, value.size())));
    }
    return where;
  }

  void Error(Location where, std::string message) {
    diags_->Error(std::move(where), std::move(message));
  }

  void PackTable(const toml::node& node) {
    const toml::table* t = node.as_table();
    if (!t) {
      Error(At(node.source()), "[pack] must be a table");
      return;
    }
    for (auto&& [key, value] : *t) {
      if (key.str() != "count") {
        Error(At(key.source(), value.source()),
              "unknown key '" + std::string(key.str()) + "' in [pack]; known: count");
        continue;
      }
      // value_exact takes TOML integers only and converts nothing, so 3.0 or true is refused. The
      // range is checked in 64 bits, before the narrowing cast.
      const auto count = value.value_exact<int64_t>();
      if (!count || *count < std::numeric_limits<int32_t>::min() ||
          *count > std::numeric_limits<int32_t>::max()) {
        // TOML itself refuses a repeated key within a file, but Sources is shared by all files of
        // a run, so a second file with a count ends in the next branch.
        Error(At(value.source()), "count must be a signed 32-bit integer");
      } else if (out_->declared_count) {
        Error(At(value.source()), "[pack] count is given more than once");
      } else {
        out_->declared_count = static_cast<int32_t>(*count);
      }
    }
  }

  // A text value through the Windows-1252 codec.
  bool Text(const toml::node& n, const char* what, std::string* bytes) {
    const toml::value<std::string>* s = n.as_string();
    if (!s) {
      Error(At(n.source()), std::string(what) + " must be a string");
      return false;
    }
    size_t at = 0;
    std::string message;
    // On failure `at` is a byte index into the value as toml++ returned it, which AtChar turns
    // into a column.
    if (!text::Unescape(s->get(), bytes, &at, &message)) {
      Error(AtChar(n, s->get(), at), std::string(what) + ": " + message);
      return false;
    }
    return true;
  }

  bool Hex(const toml::node& n, const char* what, std::string* bytes) {
    const toml::value<std::string>* s = n.as_string();
    if (!s) {
      Error(At(n.source()), std::string(what) + " must be a string of hex digits");
      return false;
    }
    size_t at = 0;
    std::string message;
    if (!ParseHex(s->get(), bytes, &at, &message)) {
      Error(AtChar(n, s->get(), at), std::string(what) + ": " + message);
      return false;
    }
    return true;
  }

  bool InfoValue(const toml::node& n, const char* key, std::string* value) {
    if (!Text(n, key, value)) return false;
    // Measures the decoded bytes, not the characters in the source. A value of exactly the limit
    // passes.
    if (value->size() > static_cast<size_t>(pack::kMaxField)) {
      Error(At(n.source()), std::string(key) + " is " + std::to_string(value->size()) +
                                " bytes, over the 32767 that an info field holds");
      return false;
    }
    return true;
  }

  void Definition(const toml::table& t) {
    SourceDefinition sd;
    sd.where = At(t.source());
    bool has_patterns = false;
    bool has_pattern_block = false;
    bool has_strings = false;
    bool has_string_block = false;
    // Keys arrive in toml++'s order, not that of the text, so rules that involve several keys wait
    // until the loop has ended.
    for (auto&& [key, node] : t) {
      const std::string_view k = key.str();
      const Location key_at = At(key.source(), node.source());
      bool known = false;
      for (const TextKey& tk : kTextKeys) {
        if (k != tk.key) continue;
        known = true;
        std::string value;
        if (InfoValue(node, tk.key, &value)) sd.def.field(tk.tag) = std::move(value);
      }
      if (known) continue;
      if (k == "fnum") {
        if (node.is_string()) {
          std::string value;
          if (InfoValue(node, "fnum", &value)) sd.def.field(pack::Tag::kFnum) = std::move(value);
        } else {
          const auto number = node.value_exact<int64_t>();
          if (!number || *number < std::numeric_limits<int32_t>::min() ||
              *number > std::numeric_limits<int32_t>::max()) {
            Error(At(node.source()),
                  "fnum must be a signed 32-bit integer (or a string of raw bytes)");
          } else {
            sd.def.field(pack::Tag::kFnum) = FnumValue(static_cast<int32_t>(*number));
          }
        }
      } else if (k == "patterns") {
        // Set before the value is read, so a faulty list still counts as given and does not also
        // bring the "no patterns" error. An empty list counts as given too.
        has_patterns = true;
        Patterns(node, &sd.def);
      } else if (k == "strings") {
        has_strings = true;
        Strings(node, &sd.def);
      } else if (k == "pattern_block") {
        has_pattern_block = true;
        Hex(node, "pattern_block", &sd.def.patterns);
      } else if (k == "string_block") {
        has_string_block = true;
        std::string block;
        // An empty block leaves the strings unset, the same result as an empty `strings` list.
        if (Hex(node, "string_block", &block) && !block.empty()) sd.def.strings = std::move(block);
      } else {
        Error(key_at, "unknown key '" + std::string(k) + "' in a definition; known: " + kDefKeys);
      }
    }
    if (!sd.def.field(pack::Tag::kType)) {
      Error(sd.where, "definition has no type (the \"TYPE\" field that a result shows)");
    }
    if (!sd.def.field(pack::Tag::kExt)) {
      Error(sd.where, "definition has no ext (the \"EXT \" field that a result shows)");
    }
    if (has_patterns && has_pattern_block) {
      Error(sd.where, "give either patterns or pattern_block, not both");
    } else if (!has_patterns && !has_pattern_block) {
      Error(sd.where,
            "definition has no patterns: a definition without pattern records never matches");
    }
    if (has_strings && has_string_block) {
      Error(sd.where, "give either strings or string_block, not both");
    }
    // Stored whatever was reported above, so the definitions keep their order and number.
    out_->definitions.push_back(std::move(sd));
  }

  // Reads a { offset, hex | text } or { hex | text [, verbatim] } entry.
  struct Entry {
    // An optional, so that a missing offset differs from offset 0, which is valid.
    std::optional<int64_t> offset;
    std::string bytes;
    bool ok = true;
    bool has_bytes = false;
    bool from_text = false;
    bool verbatim = false;
    // Points into the parsed tree, so an Entry must not outlive the table held by Run.
    const toml::node* bytes_node = nullptr;
  };

  // One reader for both entry kinds: `with_offset` selects whether offset or verbatim is a known
  // key. It goes through all keys even after an error, and false means that something was
  // reported.
  bool ReadEntry(const toml::node& n, const char* what, bool with_offset, Entry* e) {
    const toml::table* t = n.as_table();
    if (!t) {
      Error(At(n.source()),
            std::string(what) + (with_offset
                                     ? " must be a table { offset = N, hex = \"..\" } or "
                                       "{ offset = N, text = \"..\" }"
                                     : " must be a table { text = \"..\" } or { hex = \"..\" }"));
      return false;
    }
    for (auto&& [key, node] : *t) {
      const std::string_view k = key.str();
      if (with_offset && k == "offset") {
        e->offset = node.value_exact<int64_t>();
        if (!e->offset) {
          Error(At(node.source()), "pattern offset must be an integer");
          e->ok = false;
        }
      } else if (k == "hex" || k == "text") {
        // toml++ visits hex before text, so with both present the hex value is kept and the error
        // stands at the text value.
        if (e->has_bytes) {
          Error(At(node.source()), std::string(what) + " has both hex and text; give one");
          e->ok = false;
          continue;
        }
        e->has_bytes = true;
        e->from_text = k == "text";
        e->bytes_node = &node;
        const std::string field = std::string(what) + " " + std::string(k);
        if (!(k == "hex" ? Hex(node, field.c_str(), &e->bytes)
                         : Text(node, field.c_str(), &e->bytes))) {
          e->ok = false;
        }
      } else if (!with_offset && k == "verbatim") {
        const auto b = node.value_exact<bool>();
        if (!b) {
          Error(At(node.source()), "verbatim must be true or false");
          e->ok = false;
        } else {
          e->verbatim = *b;
        }
      } else {
        Error(At(key.source(), node.source()),
              "unknown key '" + std::string(k) + "' in a " + what +
                  (with_offset ? "; known: offset, hex, text" : "; known: text, hex, verbatim"));
        e->ok = false;
      }
    }
    if (!e->has_bytes) {
      Error(At(n.source()), std::string(what) + " has neither hex nor text");
      e->ok = false;
    }
    return e->ok;
  }

  void Patterns(const toml::node& n, DefinitionSource* def) {
    const toml::array* arr = n.as_array();
    if (!arr) {
      Error(At(n.source()), "patterns must be an array: [ { offset = N, hex = \"..\" }, ... ]");
      return;
    }
    for (const toml::node& p : *arr) {
      Entry e;
      // The result is kept, not acted on at once, so that an entry with bad bytes also has its
      // offset checked in the same run.
      const bool ok = ReadEntry(p, "pattern", true, &e);
      if (!e.offset) {
        if (p.is_table()) Error(At(p.source()), "pattern has no offset");
        continue;
      }
      if (*e.offset < 0) {
        Error(At(p.source()), "pattern offset " + std::to_string(*e.offset) + " is negative");
        continue;
      }
      if (*e.offset > pack::kMaxField) {
        Error(At(p.source()), "pattern offset " + std::to_string(*e.offset) +
                                  " is past 32767 (offsets are signed 16-bit numbers); only the "
                                  "first 2048 bytes of a file are compared anyway");
        continue;
      }
      if (!ok) continue;
      if (e.bytes.size() > static_cast<size_t>(pack::kMaxField)) {
        Error(At(e.bytes_node->source()),
              "pattern is " + std::to_string(e.bytes.size()) +
                  " bytes, over 32767 (lengths are signed 16-bit numbers)");
        continue;
      }
      // The checks above leave an offset from 0 to 32767, so the cast loses nothing. Records are
      // appended in the order of the list.
      AppendPattern(&def->patterns, static_cast<int32_t>(*e.offset), e.bytes);
    }
  }

  void Strings(const toml::node& n, DefinitionSource* def) {
    const toml::array* arr = n.as_array();
    if (!arr) {
      Error(At(n.source()), "strings must be an array: [ { text = \"..\" }, ... ]");
      return;
    }
    std::string block;
    for (const toml::node& s : *arr) {
      Entry e;
      if (!ReadEntry(s, "string", false, &e)) continue;
      // A verbatim entry skips both the upper-casing of text and the check on hex, and its bytes
      // are stored as written.
      if (!e.verbatim) {
        if (e.from_text) {
          e.bytes = text::UpperCased(e.bytes);
        } else if (!text::IsUpperCaseInvariant(e.bytes)) {
          // Finds the first byte that upper-casing changes, for the message. Hex "52 61 72"
          // becomes 52 41 52, so index 1 is named, with 61 to be replaced by 41. The loop has no
          // length test: it relies on the check above having established that some byte differs.
          const std::string upper = text::UpperCased(e.bytes);
          size_t i = 0;
          while (upper[i] == e.bytes[i]) ++i;
          char hex[8];
          // The cast keeps a byte such as E9 from being sign-extended where char is signed, which
          // would print FFFFFFE9.
          snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(e.bytes[i]));
          char up[8];
          snprintf(up, sizeof up, "%02X", static_cast<unsigned char>(upper[i]));
          Error(At(e.bytes_node->source()),
                std::string("hex string could never match: its byte ") + hex + " (at index " +
                    std::to_string(i) +
                    ") is a lower-case letter, and files are upper-cased "
                    "before strings are searched; write " +
                    up + " instead, or use text, which is upper-cased for you");
          continue;
        }
      }
      AppendString(&block, e.bytes);
    }
    if (!block.empty()) def->strings = std::move(block);
  }

  const std::string& file_;
  Sources* out_;
  Diagnostics* diags_;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// Empty or blank input succeeds with no bytes. After a failure `bytes` holds the pairs read before
// the error.
bool ParseHex(std::string_view hex, std::string* bytes, size_t* error_at, std::string* message) {
  bytes->clear();
  size_t i = 0;
  while (i < hex.size()) {
    if (IsBlank(hex[i])) {
      ++i;
      continue;
    }
    const int hi = HexDigit(hex[i]);
    if (hi < 0) {
      *error_at = i;
      *message = std::string("'") + hex[i] + "' is not a hex digit";
      return false;
    }
    // Tested before the second digit is read, so the index stays in range. In "4 D" the error is
    // at index 0, since a blank may not split a pair; in "4G" it is at index 1, from the test
    // below.
    if (i + 1 >= hex.size() || IsBlank(hex[i + 1])) {
      *error_at = i;
      *message = "odd number of hex digits: every byte takes two";
      return false;
    }
    const int lo = HexDigit(hex[i + 1]);
    if (lo < 0) {
      *error_at = i + 1;
      *message = std::string("'") + hex[i + 1] + "' is not a hex digit";
      return false;
    }
    // For "5A" this is 5 * 16 + 10 = 90.
    bytes->push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return true;
}

void ParseSource(std::string_view text, const std::string& file_name, Sources* out,
                 Diagnostics* diags) {
  // A separate list lets the sort touch this text's entries alone; what `diags` already holds
  // keeps its place.
  Diagnostics mine;
  Parser(file_name, out, &mine).Run(text);
  // Toml tables are visited in key order; report in the order of the text.
  std::vector<Diagnostics::Entry> entries = mine.entries();
  // Compares line first, then column. Being stable, it leaves several errors at one place in the
  // order they were found.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return std::pair(a.where.line, a.where.column) < std::pair(b.where.line, b.where.column);
  });
  for (Diagnostics::Entry& e : entries) {
    e.message = UnshiftFromToml(e.message);  // keys and toml++'s quotes of the text
    if (e.error) {
      diags->Error(std::move(e.where), std::move(e.message));
    } else {
      diags->Warning(std::move(e.where), std::move(e.message));
    }
  }
}

std::vector<std::string> ExpandSourcePaths(const std::vector<std::string>& paths,
                                           Diagnostics* diags) {
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    std::error_code ec;
    // With an error code the call does not throw: a path that cannot be examined gives false here
    // and goes on to the exists test.
    if (fs::is_directory(path, ec)) {
      std::vector<std::string> inside;
      for (const fs::directory_entry& entry : fs::directory_iterator(path, ec)) {
        // Looks at the folder's own entries without descending, and passes over a subfolder whose
        // name ends in .toml.
        if (entry.path().extension() == ".toml" && !entry.is_directory()) {
          inside.push_back(entry.path().string());
        }
      }
      if (ec) diags->Error(Location{path}, "cannot read the folder: " + ec.message());
      // Directory iteration has no specified order; sorting makes the definitions come out in the
      // same order everywhere. Only this folder's files are sorted, and the order of the arguments
      // stands.
      std::sort(inside.begin(), inside.end());
      if (inside.empty() && !ec) diags->Warning(Location{path}, "folder holds no *.toml files");
      files.insert(files.end(), inside.begin(), inside.end());
    } else if (fs::exists(path, ec)) {
      // A file named directly is taken whatever its extension. Repeats are not removed, so a file
      // given twice is parsed twice.
      files.push_back(path);
    } else {
      diags->Error(Location{path}, "no such file or folder");
    }
  }
  return files;
}

void ParseSourcePaths(const std::vector<std::string>& paths, Sources* out, Diagnostics* diags) {
  // All paths are expanded before the first file is parsed, so missing ones are reported ahead of
  // errors inside files.
  for (const std::string& file : ExpandSourcePaths(paths, diags)) {
    std::string text, error;
    // A file that cannot be read is reported and skipped, and the rest are still parsed. The
    // message is expected to hold a prefix, then ": " and the reason.
    if (!ReadSourceFile(file, &text, &error)) {
      // The reason only: the location names the file already.
      diags->Error(Location{file}, error.substr(error.find(": ") + 2));
      continue;
    }
    ParseSource(text, file, out, diags);
  }
}

}  // namespace sorn::packtool
