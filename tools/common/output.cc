/*
 * Turns reports into text, JSON, CSV or an archivist's table, and counts them for a summary.
 * MakeOutput picks a writer, each Write call builds the whole text of one report in a string, and
 * Sink::Put passes it on in one piece. The writers with a header put it out when they are
 * constructed, so making one already writes. Names go through EscapeName and fields of the pack
 * through text::Escape before they reach a text or table line. The text writer follows r.inner
 * down to the innermost contents, whereas the two table writers use r.result alone.
 */
#include "output.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "explain_text.h"
#include "ext_check.h"
#include "host_os.h"
#include "names.h"
#include "pronom.h"
#include "record_json.h"
#include "share_text.h"
#include "text/encoding.h"
#include "text/text_codec.h"

namespace sorn::cli {
namespace {

using Kind = Report::Kind;

// A format named behind other bytes says how many.
std::string BehindBytes(const Candidate& c) {
  return " (behind " + std::to_string(c.start) + (c.start == 1 ? " other byte)" : " other bytes)");
}

// Falls back to the definition number when the type is empty, so that a format always has
// something to be called by.
std::string TypeOf(const Format& f) {
  std::string type = text::Escape(f.type);
  return type.empty() ? "definition " + std::to_string(f.definition) + " (no type name)" : type;
}

// What stands on standard output for a report that has no candidate.
std::string KindText(const Report& r) {
  switch (r.kind) {
    case Kind::kUnknown:
      return "unknown";
    case Kind::kFolder:
      return "folder";
    case Kind::kLink:
      // The target of a link is a name too and may hold any bytes, so it is escaped like one.
      return "symbolic link to " + EscapeName(r.detail);
    case Kind::kSpecial:
    case Kind::kSkipped:
      return r.detail;
    case Kind::kError:
      return "unreadable: " + r.detail;
    case Kind::kEncrypted:
      return "encrypted (not read)";
    case Kind::kIdentified:
      break;
  }
  return "";
}

// Zero or a negative top means every candidate. Otherwise top is capped by what there is: top 5
// with three candidates gives 3, so callers may index up to the result.
size_t Shown(const Result& r, int32_t top) {
  const size_t all = r.candidates.size();
  return top <= 0 ? all : std::min<size_t>(all, static_cast<size_t>(top));
}

// Empty unless the report was flagged. Only the last component is searched for a dot, so
// "a.d/file" has no extension, and a leading dot does not start one: ".profile" gives "none",
// "x.tar.gz" gives ".gz".
std::string MismatchMark(const Report& r) {
  if (!r.ext_mismatch) return "";
  const size_t slash = r.path.rfind('/');
  const std::string base(r.path.substr(slash == std::string_view::npos ? 0 : slash + 1));
  const size_t dot = base.rfind('.');
  const std::string ext =
      dot == std::string::npos || dot == 0 ? "none" : EscapeName(base.substr(dot));
  return "  [extension " + ext + " fits no candidate]";
}

// With -Z: a member read only as far as a cap, a walk that a cap or damage
// ended early.
std::string InsideMarks(const Report& r) {
  std::string s;
  if (r.member_cut) s += "  [read only as far as a cap]";
  if (!r.walk.stopped.empty()) s += "  [members: stopped by " + r.walk.stopped + "]";
  return s;
}

std::string Marks(const Report& r) { return MismatchMark(r) + InsideMarks(r); }

// What --mime prints for a report without a candidate: the inode/ types
// for what is not a regular file's contents, and the type of bytes nobody
// knows for the rest.
std::string KindMime(const Report& r) {
  switch (r.kind) {
    case Kind::kFolder:
      return "inode/directory";
    case Kind::kLink:
      return "inode/symlink";
    case Kind::kSpecial:
      switch (r.special) {
        case Report::Special::kCharDevice:
          return "inode/chardevice";
        case Report::Special::kBlockDevice:
          return "inode/blockdevice";
        case Report::Special::kFifo:
          return "inode/fifo";
        case Report::Special::kSocket:
          return "inode/socket";
        case Report::Special::kNone:
          break;
      }
      // A special file whose sort is not known still gets an inode/ type rather than passing for
      // contents.
      return "inode/x-special";
    case Kind::kUnknown:
      // An empty file without a candidate is told from unknown bytes by its size alone.
      return r.result.size == 0 ? "inode/x-empty" : "application/octet-stream";
    case Kind::kSkipped:
      return "inode/directory";
    case Kind::kError:
    case Kind::kEncrypted:
    case Kind::kIdentified:
      break;
  }
  return "application/octet-stream";
}

// The encoding a --mime-encoding line prints: the text layer's, "binary"
// for what is not text.
std::string EncodingOf(const Result& r) {
  return r.text.checked && r.text.text ? std::string(r.text.encoding) : "binary";
}

// How the text layer's candidates describe their bytes: "UTF-8 text, with
// CRLF line endings".
std::string TextPhrase(const TextInfo& t) {
  // An encoding name that is not recognised, and binary, are both worded as kIso8859, so the
  // phrase describes text in every case.
  const text::Encoding e = text::EncodingByName(t.encoding).value_or(text::Encoding::kIso8859);
  std::string s(
      text::EncodingTextType(e == text::Encoding::kBinary ? text::Encoding::kIso8859 : e));
  // The mark is mentioned for UTF-8 only. Line endings other than CRLF, CR and mixed add nothing
  // to the phrase.
  if (e == text::Encoding::kUtf8 && t.bom) s += " with byte-order mark";
  if (t.line_endings == "CRLF" || t.line_endings == "CR") {
    s += ", with " + std::string(t.line_endings) + " line endings";
  } else if (t.line_endings == "mixed") {
    s += ", with mixed line endings";
  }
  return s;
}

// A text-layer candidate with its encoding; plain text's type already
// names the encoding, so only the rest of the phrase follows it.
std::string TextDescribed(const Format& f, const TextInfo& t) {
  // With the type "UTF-8 text" and the phrase "UTF-8 text, with CRLF line endings", only ", with
  // CRLF line endings" is added after Describe's text. A type that does not begin the phrase gets
  // the whole phrase after a comma.
  const std::string phrase = TextPhrase(t);
  if (phrase.compare(0, f.type.size(), f.type) == 0) {
    return Describe(f) + phrase.substr(f.type.size());
  }
  return Describe(f) + ", " + phrase;
}

// Writes a report as one line, or as a numbered list under the file name when multi_line is set
// and all fields are wanted. The line is built in line_, which is cleared for each report, and
// goes to the sink in a single Put at the end.
class TextOutput : public Output {
 public:
  TextOutput(const OutputOptions& o, Sink out) : o_(o), out_(out) {}

  void Write(const Report& r) override {
    if (r.kind == Kind::kError) return;  // said on standard error
    std::string& s = line_;
    s.clear();
    // The list form is left out here because it writes its own heading, with the marks after the
    // name. A report that is not identified has no list and so keeps the "name: " prefix even with
    // multi_line.
    if (!o_.brief && !(r.kind == Kind::kIdentified && o_.field == Field::kAll && o_.multi_line)) {
      s += DisplayName(r);
      s += ": ";
    }
    // Empty unless both --mime and its encoding were asked for, so it can be appended without a
    // test. For contents that were read it describes the innermost result; folders, links and the
    // like are "binary".
    const std::string charset =
        o_.field == Field::kMime && o_.mime_encoding
            ? "; charset=" + (r.kind == Kind::kIdentified || r.kind == Kind::kUnknown
                                  ? EncodingOf(r.inner.empty() ? r.result : r.inner.back().result)
                                  : std::string("binary"))
            : std::string();
    if (r.kind != Kind::kIdentified) {
      if (o_.field == Field::kEncoding) {
        // Encoding lines carry no marks, here or for identified files.
        s += (r.kind == Kind::kUnknown ? EncodingOf(r.result) : "binary") + "\n";
      } else {
        s += (o_.field == Field::kMime ? KindMime(r) + charset : KindText(r)) + Marks(r) + "\n";
      }
    } else if (o_.field == Field::kEncoding) {
      s += EncodingOf(r.inner.empty() ? r.result : r.inner.back().result) + "\n";
    } else if (o_.field != Field::kAll) {
      // With -z, the field of what is innermost; --mime adds the encoding
      // it was found in.
      const Result& shown = r.inner.empty() ? r.result : r.inner.back().result;
      std::string value;
      if (!shown.candidates.empty()) {
        const Format& f = shown.candidates[0].format;
        value = text::Escape(o_.field == Field::kMime ? f.mime : f.ext);
      }
      // Covers both a result without candidates and a best candidate whose field is empty, so the
      // line always has a value.
      if (value.empty()) value = o_.field == Field::kMime ? "application/octet-stream" : "unknown";
      if (o_.field == Field::kMime && !r.inner.empty()) {
        // The direct holder of the innermost contents: with one inner level it is r.result, with
        // two it is inner[0]. Outer levels beyond that are not named. The holder must have a
        // candidate, since its first one is read without a test.
        const Result& outer = r.inner.size() > 1 ? r.inner[r.inner.size() - 2].result : r.result;
        const std::string encoding = text::Escape(outer.candidates[0].format.mime);
        if (!encoding.empty()) value += "; compressed-encoding=" + encoding;
      }
      s += value + charset + Marks(r) + "\n";
    } else if (!o_.multi_line) {
      const Result& shown = r.inner.empty() ? r.result : r.inner.back().result;
      // The emptiness test must come first, because every later branch reads candidates[0]. Only
      // the last branch has points to show as a share; the other bases say in words how the format
      // was told.
      if (shown.candidates.empty()) {
        s += "unknown";
      } else if (shown.candidates[0].basis == Candidate::Basis::kEmpty) {
        s += "empty";
      } else if (shown.candidates[0].basis == Candidate::Basis::kText) {
        // The text layer's answer has no points: the bytes say what it is.
        s += TextDescribed(shown.candidates[0].format, shown.text);
      } else if (shown.candidates[0].basis == Candidate::Basis::kContainer) {
        // Named by the archive's directory: no points either.
        s += Described(shown.candidates[0].format) + " (by its members)";
      } else if (shown.candidates[0].basis == Candidate::Basis::kLeading) {
        s += Described(shown.candidates[0].format) + BehindBytes(shown.candidates[0]);
      } else {
        const Candidate& c = shown.candidates[0];
        s += Described(c.format);
        s += ' ';
        AppendShare(c.points, shown.total_points, &s);
      }
      if (!r.inner.empty() && r.inner.back().cut) s += " (judged from its first 10 MiB)";
      // Then what held it, innermost container first.
      for (size_t level = r.inner.size(); level-- > 0;) {
        // Counts down from the holder of the innermost contents to the file itself. With two inner
        // levels, level 1 names inner[0] and level 0 names r.result. The test decrements before
        // the body runs, so the unsigned counter does not wrap inside it.
        const Result& holder = level == 0 ? r.result : r.inner[level - 1].result;
        s += ", inside " + Described(holder.candidates[0].format);
      }
      s += Marks(r);
      s += '\n';
      // The explanation belongs to the innermost result, the same one the line above named, and is
      // indented to stand under it.
      if (o_.explain && !shown.candidates.empty()) {
        const Candidate& c = shown.candidates[0];
        s += ExplainLines(c.trace, "    ");
        if (c.basis == Candidate::Basis::kText) s += TextExplainLines(c, "    ");
      }
      if (o_.explain && !r.inner_error.empty()) {
        s += "    inside: not decompressed: " + r.inner_error + "\n";
      }
    } else {
      if (!o_.brief) s += DisplayName(r) + ":" + Marks(r) + "\n";
      const std::string indent = o_.brief ? "" : "  ";
      std::string in = indent;
      const Result* level = &r.result;
      // Goes through r.inner.size() + 1 results: r.result at depth 0, then inner[0] at depth 1,
      // and so on. Each step moves level to the next result and widens the indent by two spaces;
      // level points into the report, so nothing is copied.
      for (size_t depth = 0;; ++depth) {
        const size_t n = Shown(*level, o_.top);
        for (size_t i = 0; i < n; ++i) {
          const Candidate& c = level->candidates[i];
          s += in + std::to_string(i + 1) + ". ";
          if (c.basis == Candidate::Basis::kText || c.basis == Candidate::Basis::kEmpty) {
            // The encoding comes from this level's own text information, as each decompressed
            // layer was judged separately.
            s += c.basis == Candidate::Basis::kEmpty
                     ? "empty\n"
                     : TextDescribed(c.format, level->text) + " (text layer)\n";
            if (o_.explain) s += ExplainLines(c.trace, in + "     ");
            if (o_.explain && c.basis == Candidate::Basis::kText) {
              s += TextExplainLines(c, in + "     ");
            }
            // Skips the share and points, which these candidates do not have.
            continue;
          }
          if (c.basis == Candidate::Basis::kContainer) {
            s += Described(c.format) + " (by its members)\n";
            continue;
          }
          if (c.basis == Candidate::Basis::kLeading) {
            s += Described(c.format) + BehindBytes(c) + "\n";
            if (o_.explain) s += ExplainLines(c.trace, in + "     ");
            continue;
          }
          s += Described(c.format) + " ";
          AppendShare(c.points, level->total_points, &s);
          s += ", " + std::to_string(c.points) + " points\n";
          if (o_.explain) s += ExplainLines(c.trace, in + "     ");
        }
        // Tested after the candidates are written and before r.inner[depth] is read, so the last
        // level is shown and the index stays in range. A failure to decompress further is reported
        // here, under the deepest level reached.
        if (depth == r.inner.size()) {
          if (o_.explain && !r.inner_error.empty()) {
            s += in + "inside: not decompressed: " + r.inner_error + "\n";
          }
          break;
        }
        // With -z: the decompressed contents, indented under their holder.
        const Report::Inner& inner = r.inner[depth];
        // The colon ends the line either with "unknown" or with the list that the next round
        // writes.
        s += in + "inside, decompressed" +
             (inner.cut ? " (judged from its first 10 MiB)" : std::string()) +
             (inner.result.candidates.empty() ? ": unknown\n" : ":\n");
        level = &inner.result;
        in += "  ";
      }
    }
    out_.Put(s);
  }

 private:
  // Describe(format), made once per definition of the pack.
  std::string Described(const Format& format) {
    // Definition 0 is shared by all the text layer's formats, so caching under it would give every
    // one of them the first one's description.
    if (format.definition == 0) return Describe(format);  // the text layer's
    const auto d = static_cast<size_t>(format.definition);
    // Grows the table just far enough: definition 7 on an empty table makes slots 0 to 7. The
    // cache is keyed by number alone, so one writer must serve reports from one pack.
    if (d >= described_.size()) described_.resize(d + 1);
    // Taken after the resize, which may move the elements and would leave an earlier reference
    // dangling.
    std::optional<std::string>& text = described_[d];
    if (!text) text = Describe(format);
    return *text;
  }

  const OutputOptions o_;
  Sink out_;
  std::string line_;  // the report being written, kept for its capacity
  // An unset entry has not been described yet.
  std::vector<std::optional<std::string>> described_;  // by definition
};

// Writes one record per report through AppendRecordLine. The options that hold for the whole run
// are set once in identity_, while the pack's hash has to wait for the first report that carries a
// pack.
class JsonOutput : public Output {
 public:
  JsonOutput(const OutputOptions& o, Sink out) : o_(o), out_(out) {
    identity_.explain = o.explain;
    identity_.check_ext = o.check_ext;
  }

  void Write(const Report& r) override {
    // Asked again for each report until a hash is there, since a report may come without a pack.
    if (sha256_.empty() && r.result.pack) {
      sha256_ = r.result.pack->sha256();  // once a run
      identity_.pack_sha256 = sha256_;
    }
    line_.clear();
    AppendRecordLine(r, identity_, &line_);
    out_.Put(line_);
  }

 private:
  const OutputOptions o_;
  Sink out_;
  RecordOptions identity_;
  std::string sha256_;  // what identity_ names the pack by
  std::string line_;    // the record being written, kept for its capacity
};

// A CSV field, quoted when it must be (RFC 4180) or always with `always`,
// a quote doubled.
std::string CsvField(const std::string& s, bool always = false) {
  // Unquoted unless it holds a comma, a quote or a line break. A value a"b becomes "a""b", and a,b
  // becomes "a,b".
  if (!always && s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

// Several PUIDs share one CSV column, separated by spaces; an empty list gives an empty field.
std::string JoinedPuids(const Format& f) {
  std::string joined;
  for (const std::string& p : PuidList(f.puid)) joined += (joined.empty() ? "" : " ") + p;
  return joined;
}

// Writes one row per candidate shown, or a single row for a report without any, so every report
// leaves a trace in the table, errors included. The optional ext_mismatch column must be switched
// by the same option in the header and in the rows.
class CsvOutput : public Output {
 public:
  CsvOutput(const OutputOptions& o, Sink out) : o_(o), out_(out) {
    std::string header = "file,status,rank,id,type,ext,mime,puid,points,share,detail";
    if (o_.check_ext) header += ",ext_mismatch";
    header += "\n";
    out_.Put(header);
  }

  void Write(const Report& r) override {
    // Names by the text rule: one row a line whatever a name holds, and the
    // bytes recoverable.
    const std::string file = CsvField(r.is_stdin ? "-" : EscapeName(r.path));
    // The end of the row is the same for each candidate, so it is built once. It begins with the
    // comma that closes the share column.
    const std::string tail = "," + CsvField(EscapeName(r.detail)) +
                             (o_.check_ext ? (r.ext_mismatch ? ",yes" : ",no") : "") + "\n";
    std::string s;
    const size_t n = Shown(r.result, o_.top);
    // Keeps the columns aligned: the eight from rank to share stay empty, and tail supplies the
    // detail.
    if (n == 0) s = file + "," + StatusName(r.kind) + ",,,,,,,," + tail;
    for (size_t i = 0; i < n; ++i) {
      const Candidate& c = r.result.candidates[i];
      char share[32];
      std::snprintf(share, sizeof share, "%.2f", c.share);
      s += file + "," + StatusName(r.kind) + "," + std::to_string(c.rank) + "," +
           CsvField(text::Escape(c.format.id)) + "," + CsvField(text::Escape(c.format.type)) + "," +
           CsvField(text::Escape(c.format.ext)) + "," + CsvField(text::Escape(c.format.mime)) +
           "," + CsvField(JoinedPuids(c.format)) + "," + std::to_string(c.points) + ",";
      s += share;
      s += tail;
    }
    out_.Put(s);
  }

 private:
  const OutputOptions o_;
  Sink out_;
};

// The columns of an archivist's export: every value quoted, quotes doubled;
// one row per format a file is identified as (the PUIDs of its best
// candidate), the file's columns repeated on each, as exports made one row
// per format have them.
class DroidOutput : public Output {
 public:
  DroidOutput(const OutputOptions& o, Sink out) : out_(out) {
    (void)o;
    out_.Put(
        "\"ID\",\"PARENT_ID\",\"URI\",\"FILE_PATH\",\"NAME\",\"METHOD\",\"STATUS\",\"SIZE\","
        "\"TYPE\",\"EXT\",\"LAST_MODIFIED\",\"EXTENSION_MISMATCH\",\"HASH\",\"FORMAT_COUNT\","
        "\"PUID\",\"MIME_TYPE\",\"FORMAT_NAME\",\"FORMAT_VERSION\"\n");
  }

  void Write(const Report& r) override {
    // Counted per report, not per row, so rows for several PUIDs of one file share an ID. The
    // first is 1.
    const std::string id = std::to_string(++count_);
    // Only these two kinds had their contents read, so only they have a size to give; the others
    // leave SIZE empty.
    const bool read = r.kind == Kind::kIdentified || r.kind == Kind::kUnknown;
    const std::string path = r.is_stdin ? "" : AbsolutePath(r.path);
    const std::string name = r.is_stdin ? "-" : BaseName(r.path);
    const size_t dot = name.rfind('.');
    // The extension is given without its dot and in lower case, ASCII letters only: "Photo.JPG"
    // gives "jpg", ".profile" gives an empty field.
    std::string ext = dot == std::string::npos || dot == 0 ? "" : name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) {
      return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    });
    const Candidate* best = r.result.candidates.empty() ? nullptr : &r.result.candidates[0];
    std::vector<std::string> puids;
    if (best) puids = PuidList(best->format.puid);
    // One empty PUID keeps the row's MIME type and name, and makes FORMAT_COUNT 1. Without a
    // candidate the list stays empty, the count is 0 and the last four columns are blank.
    if (best && puids.empty()) puids.emplace_back();  // a format PRONOM has no entry for

    std::string mismatch = "false";
    if (best && !r.is_stdin) {
      // A stand-alone report holding just the best candidate makes ExtensionFits judge by that
      // one, not by the lower-ranked candidates too. Standard input has no name to compare and
      // stays "false".
      Report first;
      first.result.candidates.push_back(*best);
      mismatch = ExtensionFits(r.path, first) ? "false" : "true";
    }
    // How the format was told: by a container's members, or by the bytes.
    const std::string method = !best                                         ? ""
                               : best->basis == Candidate::Basis::kContainer ? "Container"
                                                                             : "Signature";
    // The first fourteen columns, in the order of the header; a change to either must be made to
    // both. PARENT_ID and HASH are left empty.
    const std::vector<std::string> file = {id,
                                           "",
                                           path.empty() ? "" : "file:" + PercentEncoded(path),
                                           EscapeName(path),
                                           EscapeName(name),
                                           method,
                                           r.kind == Kind::kError ? "Error" : "Done",
                                           read ? std::to_string(r.result.size) : "",
                                           r.kind == Kind::kFolder ? "Folder" : "File",
                                           EscapeName(ext),
                                           r.is_stdin ? "" : host::LastModifiedText(r.path),
                                           mismatch,
                                           "",
                                           std::to_string(puids.size())};
    std::string s;
    // Runs at least once, so a file without a candidate still gets its row.
    for (size_t i = 0; i < std::max<size_t>(puids.size(), 1); ++i) {
      std::string row;
      for (const std::string& v : file) row += Quoted(v) + ",";
      if (puids.empty()) {
        row += "\"\",\"\",\"\",\"\"";
      } else {
        // The registry's name and version are preferred. A PUID without an entry falls back to the
        // definition's type, and a missing version to the one that the type names.
        const PronomFormat* entry = FindPronom(puids[i]);
        row += Quoted(puids[i]) + "," + Quoted(text::Escape(best->format.mime)) + "," +
               Quoted(entry ? std::string(entry->name) : TypeOf(best->format)) + "," +
               Quoted(entry && !entry->version.empty() ? std::string(entry->version)
                                                       : VersionInType(best->format));
      }
      s += row + "\n";
    }
    out_.Put(s);
  }

 private:
  static std::string Quoted(const std::string& v) { return CsvField(v, true); }

  // The version a definition's type names ("EPUB e-book, version 3"), for
  // a registry entry that covers every version with none of its own.
  static std::string VersionInType(const Format& f) {
    // The last occurrence counts, and everything after it is taken: "EPUB e-book, version 3" gives
    // "3". A type without the phrase gives an empty version.
    constexpr std::string_view kVersion = ", version ";
    const std::string_view type = f.type;
    const size_t at = type.rfind(kVersion);
    return at == std::string_view::npos ? std::string()
                                        : text::Escape(type.substr(at + kVersion.size()));
  }

  static std::string BaseName(const std::string& path) {
    // Trailing slashes are dropped first, so that a folder given as "a/b/" is named "b". The size
    // test in the loop keeps at least one character.
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
  }

  static std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(path, ec);
    // Normalising is done on the text alone: "." and ".." are folded without following symbolic
    // links. If the absolute path cannot be made, the path is given as it came.
    return ec ? path : abs.lexically_normal().string();
  }

  // RFC 3986: unreserved bytes and "/" as they are, every other byte %XX.
  static std::string PercentEncoded(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Taken as unsigned, so that bytes from 0x80 up give table indexes between 0 and 15. A space,
    // 0x20, becomes "%20".
    for (unsigned char c : path) {
      if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    }
    return out;
  }

  Sink out_;
  uint64_t count_ = 0;
};

}  // namespace

// A sink made for a string appends to it and does not touch a stream. For a stream, errno is read
// directly after the failed write, before another call can change it.
void Sink::Put(std::string_view s) {
  if (text_ != nullptr) {
    text_->append(s);
    return;
  }
  if (!host::WriteText(file_, s)) {
    throw OutputError(std::strerror(errno));
  }
}

// Each writer keeps its own copy of the sink, but a sink only points at its stream or string,
// which must therefore outlive the writer. Text is also what a format outside the cases gets.
std::unique_ptr<Output> MakeOutput(const OutputOptions& options, Sink out) {
  switch (options.format) {
    case OutputFormat::kJson:
      return std::make_unique<JsonOutput>(options, out);
    case OutputFormat::kCsv:
      return std::make_unique<CsvOutput>(options, out);
    case OutputFormat::kDroid:
      return std::make_unique<DroidOutput>(options, out);
    case OutputFormat::kText:
      break;
  }
  return std::make_unique<TextOutput>(options, out);
}

// JSON records take every candidate whatever top says, so the option limits only the other
// formats.
int32_t CandidatesShown(const OutputOptions& options) {
  return options.format == OutputFormat::kJson ? 0 : options.top;
}

// Each part is escaped on its own before the "!" is added: a member c.txt of b.tar in a.zip reads
// "a.zip!b.tar!c.txt".
std::string DisplayName(const Report& report) {
  if (report.is_stdin) return "(standard input)";
  // A member: what holds it, then its name, joined by "!".
  std::string s;
  for (const std::string& holder : report.inside) s += EscapeName(holder) + "!";
  return s + EscapeName(report.path);
}

std::string Describe(const Format& f) {
  std::string s = TypeOf(f);
  const std::string ext = text::Escape(f.ext);
  const std::string mime = text::Escape(f.mime);
  if (!ext.empty() && !mime.empty()) return s + " (" + ext + ", " + mime + ")";
  // Just one of the two is non-empty here, so joining them gives that one without a comma.
  if (!ext.empty() || !mime.empty()) return s + " (" + ext + mime + ")";
  return s;
}

// The key decides which reports share a row. Errors and links are settled before KindText is
// asked, because its text holds the reason or the target and would give nearly every such file a
// row of its own. An identified report must have a candidate.
std::string SummaryKey(const Report& r) {
  if (r.kind == Kind::kIdentified) {
    const Format& f = r.result.candidates[0].format;
    const std::string ext = text::Escape(f.ext);
    return TypeOf(f) + (ext.empty() ? "" : " (" + ext + ")");
  }
  if (r.kind == Kind::kError) return "(unreadable)";
  if (r.kind == Kind::kLink) return "(symbolic link)";
  return "(" + KindText(r) + ")";
}

// Every report counts towards the total, unreadable ones and folders included, so the rows add up
// to the last line.
void Summary::Add(const Report& r) {
  ++total_;
  ++counts_[SummaryKey(r)];
}

void Summary::Print(std::FILE* out) const {
  std::vector<std::pair<std::string, size_t>> rows(counts_.begin(), counts_.end());
  // The map hands the rows over sorted by type, and the stable sort keeps that order among equal
  // counts. Rows with counts 2, 5 and 2 come out as 5, then the two 2s by type.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::fprintf(out, "\n%8s  %s\n", "files", "type");
  for (const auto& [type, count] : rows) std::fprintf(out, "%8zu  %s\n", count, type.c_str());
  std::fprintf(out, "%8zu  in all\n", total_);
}

}  // namespace sorn::cli
