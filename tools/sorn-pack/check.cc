/*
 * Reports what is wrong or pointless in a pack, from two separate views. LayoutChecker walks the
 * raw bytes from header to area, chunks, records and info fields, while CheckDefinitions looks at
 * the definitions a parsed set holds and finds those that cannot match or repeat an earlier one.
 * CheckPack runs both and sorts the results by definition, with number 0 for the pack as a whole.
 * RunCheck reads the file, prints the findings and turns them into an exit status.
 */
#include "check.h"

#include <algorithm>
#include <map>
#include <utility>

#include "atomic_file.h"
#include "blocks.h"
#include "names.h"
#include "pack/pack_format.h"
#include "pack/pack_reader.h"
#include "pack/records.h"
#include "sorn/source.h"
#include "text/text_codec.h"

namespace sorn::packtool {
namespace {

// The cut to `max` bytes comes before escaping, so an escape sequence is never split, though the
// text shown may be longer than `max`.
std::string Quoted(ByteView bytes, size_t max = 40) {
  std::string shown = text::Escape(bytes.substr(0, max));
  if (bytes.size() > max) shown += "...";
  return "'" + shown + "'";
}

std::string Bytes(uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// Why a pattern block can never hold; empty when it can.
std::string PatternsNeverMatch(ByteView block) {
  PatternCursor cursor(block);
  PatternRecord r;
  int index = 0;
  bool sized = false;
  while (cursor.Next(&r)) {
    ++index;
    if (r.status == RecordStatus::kNegative) {
      return "pattern " + std::to_string(index) + " has a negative offset or length: never matches";
    }
    // Size-0 patterns compare nothing. They are skipped here, and a block that holds no others is
    // reported after the loop.
    if (r.bytes.empty()) continue;
    sized = true;
    // The end of the pattern counts, not its start: offset 2040 with length 8 ends at 2048 and
    // passes, with length 9 it fails. One such pattern rules out the whole definition.
    if (r.offset + r.length > static_cast<int32_t>(kHeadBytes)) {
      return "pattern " + std::to_string(index) + " (offset " + std::to_string(r.offset) + ", " +
             Bytes(static_cast<uint64_t>(r.length)) +
             ") reaches past the first 2048 bytes, the only ones compared: never matches";
    }
  }
  if (index == 0) return "no pattern records: never matches";
  if (!sized) return "only size-0 patterns: never matches";
  return "";
}

// Why a string block can never hold; empty when it can. Unlike a pattern block, one without
// records gives no reason, so a definition may go without strings.
std::string StringsNeverMatch(ByteView block) {
  StringCursor cursor(block);
  StringRecord r;
  int index = 0;
  while (cursor.Next(&r)) {
    ++index;
    if (r.status == RecordStatus::kNegative) {
      return "string " + std::to_string(index) + " has a negative length: never matches";
    }
    if (!text::IsUpperCaseInvariant(r.bytes)) {
      return "string " + std::to_string(index) + " " + Quoted(r.bytes) +
             " holds lower-case letters, and strings are searched in upper-cased contents: "
             "never matches";
    }
  }
  return "";
}

// The layout walk. Each container is a byte view; `where` names it.
class LayoutChecker {
 public:
  // `pack` is kept as a view, so its bytes must outlive the checker.
  LayoutChecker(ByteView pack, uint64_t file_size) : pack_(pack), file_size_(file_size) {}

  std::vector<Finding> Run() {
    const PackHeader header = ReadPackHeader(pack_);
    if (!header.recognised) {
      Add(0, "not a definitions pack: it does not begin with a RIFF form of type \"SORN\"");
      return std::move(findings_);
    }
    if (pack_.size() < pack::kAreaOffset) {
      Add(0, "header cut short: " + Bytes(pack_.size()) + " of 32");
    }
    const int32_t count = header.count;
    const int32_t area_len = header.area_length;
    if (count < 0) Add(0, "negative definition count " + std::to_string(count) + " in the header");
    if (area_len < 0) {
      Add(0, "negative definitions area length " + std::to_string(area_len) + " in the header");
    } else {
      // The sum is taken in 64 bits, since a length near the int32_t maximum would overflow once
      // the offset is added.
      const uint64_t end = pack::kAreaOffset + static_cast<uint64_t>(area_len);
      // The end is compared with the bytes held, and the trailing rest with the size of the whole
      // file, so bytes after the area are counted without being read.
      if (end > pack_.size()) {
        Add(0, "definitions area length " + std::to_string(area_len) +
                   " runs past the end of the file by " +
                   Bytes(end - std::max<uint64_t>(pack_.size(), 32)));
      } else if (end < file_size_) {
        Add(0, Bytes(file_size_ - end) + " after the definitions area");
      }
    }
    const ByteView area = header.area;
    Area(area, count);
    return std::move(findings_);
  }

 private:
  void Add(int32_t def, std::string message) { findings_.push_back({def, std::move(message)}); }

  static std::string Id(ByteView container, size_t pos) {
    return Quoted(SubRange(container, pos, 4));
  }

  // Tells a known id in the wrong place from one that is not known at all. `pos` must not lie past
  // the end, or the unsigned subtraction wraps.
  static bool IsKnownChunk(ByteView c, size_t pos) {
    for (const char* id :
         {pack::kDefId, pack::kDataId, pack::kInfoId, pack::kPattId, pack::kStrnId}) {
      if (c.size() - pos >= 4 && c.compare(pos, 4, id, 4) == 0) return true;
    }
    return false;
  }

  // Bytes too few for a chunk or field at the end of a container.
  void Stray(int32_t def, ByteView c, size_t pos, const std::string& where) {
    // A single zero byte is what a writer following the usual RIFF rule adds after a chunk of odd
    // length, so it gets its own message.
    const size_t left = c.size() - pos;
    if (left == 1 && c[pos] == '\0') {
      Add(def, "pad byte at the end of " + where + " (chunks take no pad byte)");
    } else {
      Add(def, Bytes(left) + " at the end of " + where + ", too few for a chunk or field");
    }
  }

  // Walks the chunks of the definitions area and numbers them from 1 in the order found. A chunk
  // that does not belong ends the walk; one past the header count is still counted but not looked
  // into.
  void Area(ByteView area, int32_t count) {
    ChunkCursor cursor(area);
    Chunk c;
    int32_t found = 0;
    bool extra_reported = false;
    while (cursor.position() < area.size()) {
      const auto pos = static_cast<size_t>(cursor.position());
      const size_t left = area.size() - pos;
      // What blocks the next chunk is charged to the definition that would have come there; stray
      // bytes at the end go to the last one found, or to the pack when there is none.
      const int32_t next = found + 1;
      if (!IdAt(area, pos, pack::kDefId) || !cursor.Next(&c)) {
        if (area[pos] == '\0' && IdAt(area, pos + 1, pack::kDefId)) {
          Add(next,
              "pad byte before this definition's \"DEF \" chunk: it and every later "
              "definition are not read");
        } else if (left < pack::kChunkHeaderBytes) {
          Stray(found, area, pos, "the definitions area");
        } else {
          Add(next, std::string(IsKnownChunk(area, pos) ? "misplaced" : "unknown") + " chunk " +
                        Id(area, pos) +
                        " in the definitions area where a \"DEF \" chunk belongs: "
                        "it and everything after it are not read");
        }
        break;
      }
      ++found;
      if (c.status == RecordStatus::kNegative) {
        Add(found, "negative \"DEF \" chunk length " + std::to_string(c.length));
        break;
      }
      if (c.status == RecordStatus::kCut || c.status == RecordStatus::kShortHeader) {
        // The excess is header plus length minus the bytes left: with an 8-byte header, a length
        // of 100 and 60 bytes left, it is 48. There is no break, so the part that is there is
        // still checked.
        Add(found, "\"DEF \" chunk length " + std::to_string(c.length) +
                       " runs past the definitions area by " +
                       Bytes(pack::kChunkHeaderBytes + static_cast<uint64_t>(c.length) - left));
      }
      // With a negative count no chunk is treated as extra, so each one is checked. Otherwise only
      // the first extra chunk is reported, and the total below tells how many there are.
      if (count >= 0 && found > count) {
        if (!extra_reported) {
          Add(found,
              "\"DEF \" chunk past the header count " + std::to_string(count) + ": not read");
          extra_reported = true;
        }
      } else {
        Def(found, c.payload);
      }
    }
    if (found != count) {
      Add(0, "header count " + std::to_string(count) + " but " + std::to_string(found) +
                 " \"DEF \" chunks in the definitions area");
    }
  }

  // Walks a run of chunks; calls visit(chunk) for each whole-headed chunk
  // with a non-negative length, and reports the rest.
  template <typename Visit>
  void Run(int32_t def, ByteView c, const std::string& where, Visit visit) {
    ChunkCursor cursor(c);
    Chunk chunk;
    while (cursor.position() < c.size()) {
      const auto pos = static_cast<size_t>(cursor.position());
      if (!cursor.Next(&chunk) || chunk.status == RecordStatus::kShortHeader) {
        Stray(def, c, pos, where);
        return;
      }
      // A negative length gives no place where the next chunk could start, so the rest of the
      // container is left.
      if (chunk.status == RecordStatus::kNegative) {
        Add(def, "chunk " + Id(c, pos) + " in " + where + " has a negative length " +
                     std::to_string(chunk.length));
        return;
      }
      if (chunk.status == RecordStatus::kCut) {
        Add(def, "chunk " + Id(c, pos) + " length " + std::to_string(chunk.length) +
                     " runs past the end of " + where + " by " +
                     Bytes(pack::kChunkHeaderBytes + static_cast<uint64_t>(chunk.length) -
                           (c.size() - pos)));
      }
      visit(chunk);
    }
  }

  // Counts both kinds of chunk during the walk, because a missing or repeated one can be told only
  // at its end. Chunk positions are relative to `payload`, which is why the ids are looked up
  // there.
  void Def(int32_t def, ByteView payload) {
    int data = 0, info = 0;
    Run(def, payload, "the \"DEF \" chunk", [&](const Chunk& chunk) {
      if (chunk.Is(pack::kDataId)) {
        ++data;
        Data(def, chunk.payload);
      } else if (chunk.Is(pack::kInfoId)) {
        ++info;
        Info(def, chunk.payload);
      } else {
        Add(def, std::string(IsKnownChunk(payload, chunk.position) ? "misplaced" : "unknown") +
                     " chunk " + Id(payload, chunk.position) + " in the \"DEF \" chunk: not read");
      }
    });
    if (data == 0) Add(def, "no \"DATA\" chunk");
    if (info == 0) Add(def, "no \"INFO\" chunk");
    if (data > 1) Add(def, std::to_string(data) + " \"DATA\" chunks: later values win");
    if (info > 1) Add(def, std::to_string(info) + " \"INFO\" chunks: later values win");
  }

  void Data(int32_t def, ByteView payload) {
    int patt = 0, strn = 0;
    Run(def, payload, "the \"DATA\" chunk", [&](const Chunk& chunk) {
      const ByteView inner = chunk.payload;
      const bool is_patt = chunk.Is(pack::kPattId);
      if (is_patt || chunk.Is(pack::kStrnId)) {
        ++(is_patt ? patt : strn);
        if (inner.size() < pack::kBlockPrefixBytes) {
          Add(def, std::string(is_patt ? "\"PATT\"" : "\"STRN\"") + " payload of " +
                       Bytes(inner.size()) + ", shorter than its two leading bytes");
          // Leaves only the visitor; the walk goes on with the next chunk. This one still counts
          // in `patt` or `strn`, so it is not reported as missing as well.
          return;
        }
        std::vector<PatternRecord> patterns;
        std::vector<StringRecord> strings;
        std::string problem;
        const ByteView block = inner.substr(pack::kBlockPrefixBytes);
        // Only the problem text is used here. A block with no records passes, as an empty run is
        // whole; for patterns, PatternsNeverMatch reports that case.
        if (is_patt ? !SplitPatterns(block, &patterns, &problem)
                    : !SplitStrings(block, &strings, &problem)) {
          Add(def, problem);
        }
      } else {
        Add(def, std::string(IsKnownChunk(payload, chunk.position) ? "misplaced" : "unknown") +
                     " chunk " + Id(payload, chunk.position) + " in the \"DATA\" chunk: not read");
      }
    });
    // A missing "STRN" chunk is not a finding, since strings are optional.
    if (patt == 0) Add(def, "no \"PATT\" chunk in the \"DATA\" chunk");
    if (patt > 1) Add(def, std::to_string(patt) + " \"PATT\" chunks: the last one wins");
    if (strn > 1) Add(def, std::to_string(strn) + " \"STRN\" chunks: the last one wins");
  }

  void Info(int32_t def, ByteView payload) {
    std::map<std::string, int> seen;
    FieldCursor cursor(payload);
    Field field;
    while (cursor.position() < payload.size()) {
      const auto pos = static_cast<size_t>(cursor.position());
      if (payload.size() - pos < pack::kFieldHeaderBytes || !cursor.Next(&field)) {
        Stray(def, payload, pos, "the \"INFO\" chunk");
        break;
      }
      const std::string tag(field.tag);
      if (field.status == RecordStatus::kNegative) {
        Add(def, "info field " + Quoted(tag) + " has a negative length " +
                     std::to_string(field.length) + ": its value reads as empty");
      } else if (field.status == RecordStatus::kCut) {
        Add(def, "info field " + Quoted(tag) + " length " + std::to_string(field.length) +
                     " runs past the end of the \"INFO\" chunk by " +
                     Bytes(static_cast<size_t>(field.length) - field.value.size()));
      }
      bool known = false;
      for (const char* id : pack::kTagIds) known = known || tag == id;
      if (!known) {
        Add(def, "unknown info field tag " + Quoted(tag) +
                     " (tags are matched byte for byte, "
                     "letter case and trailing blank included): not read");
      } else {
        ++seen[tag];
        if (tag == "FNUM" && field.value.size() != 4) {
          Add(def,
              "\"FNUM\" field of " + Bytes(field.value.size()) + " where a 32-bit integer takes 4");
        }
      }
    }
    for (const auto& [tag, times] : seen) {
      if (times > 1) {
        Add(def, std::to_string(times) + " " + Quoted(tag) + " fields: the last one wins");
      }
    }
  }

  ByteView pack_;
  uint64_t file_size_;
  std::vector<Finding> findings_;
};

}  // namespace

std::vector<Finding> CheckDefinitions(const DefinitionSet& set) {
  std::vector<Finding> out;
  // The keys are views into the definitions of `set`, and the map ends with this call. emplace()
  // keeps the first entry, so when definitions 2, 5 and 7 are equal, both 5 and 7 name 2.
  std::map<std::pair<ByteView, ByteView>, int32_t> first_with;
  for (int32_t i = 1; i <= set.read_count(); ++i) {
    const Definition& d = set.at(i);
    for (const auto& [tag, key] :
         {std::pair{pack::Tag::kType, "type"}, std::pair{pack::Tag::kExt, "extension"}}) {
      const ByteView* v = set.Info(i, tag);
      if (!v) {
        out.push_back({i, std::string("no ") + key + " (\"" + pack::kTagIds[static_cast<int>(tag)] +
                              "\" field)"});
      } else if (v->empty()) {
        out.push_back({i, std::string("empty ") + key});
      }
    }
    const std::string patterns = PatternsNeverMatch(d.patterns);
    if (!patterns.empty()) out.push_back({i, patterns});
    const std::string strings = StringsNeverMatch(d.strings);
    if (!strings.empty()) out.push_back({i, strings});
    // Definitions that can never match take no part, so one is never named as the original of a
    // duplicate.
    if (patterns.empty() && strings.empty()) {
      auto [it, inserted] = first_with.emplace(std::pair{d.patterns, d.strings}, i);
      if (!inserted) {
        out.push_back({i, "duplicate of definition " + std::to_string(it->second) +
                              ": the same patterns and strings, so both match the same files "
                              "with the same points"});
      }
    }
  }
  return out;
}

std::vector<Finding> CheckLayout(ByteView pack, uint64_t file_size) {
  return LayoutChecker(pack, std::max<uint64_t>(file_size, pack.size())).Run();
}

std::vector<Finding> CheckPack(ByteView pack, uint64_t file_size) {
  std::vector<Finding> all = CheckLayout(pack, file_size);
  const auto set = ParseDefsPack(std::string(pack));
  std::vector<Finding> defs = CheckDefinitions(*set);
  all.insert(all.end(), defs.begin(), defs.end());
  // The sort must be stable: layout findings of a definition stay before its content findings,
  // each group in the order found. Number 0 puts those about the pack first.
  std::stable_sort(all.begin(), all.end(),
                   [](const Finding& a, const Finding& b) { return a.definition < b.definition; });
  return all;
}

void PrintFindings(const std::vector<Finding>& findings, const DefinitionSet& set,
                   std::ostream& out) {
  for (const Finding& f : findings) {
    if (f.definition == 0) {
      out << "pack: " << f.message << "\n";
      continue;
    }
    out << "definition " << f.definition;
    // The layout walk can number definitions that the parse did not read, so the type is looked up
    // only within read_count().
    if (f.definition <= set.read_count()) {
      const ByteView* type = set.Info(f.definition, pack::Tag::kType);
      if (type && !type->empty()) out << " (" << text::Escape(*type) << ")";
    }
    out << ": " << f.message << "\n";
  }
}

// Exit status: 0 without findings, 1 with findings, 2 when the file cannot be read. A readable
// file that is no pack at all gives 1.
int RunCheck(const std::string& path, std::ostream& out, std::ostream& err) {
  std::string bytes, error;
  uint64_t file_size = 0;
  if (!ReadPackFile(path, &bytes, &error, &file_size)) {
    err << "sorn-pack: " << error << "\n";
    return 2;
  }
  const std::vector<Finding> findings = CheckPack(bytes, file_size);
  const auto set = ParseDefsPack(bytes);
  PrintFindings(findings, *set, out);
  if (findings.empty()) {
    out << cli::EscapeName(path) << ": " << set->read_count()
        << (set->read_count() == 1 ? " definition" : " definitions") << ", no findings\n";
  }
  return findings.empty() ? 0 : 1;
}

}  // namespace sorn::packtool
