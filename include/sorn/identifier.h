// The C++ face of SornLib for hosts in the same process: load a pack once,
// share it, and identify paths, buffers or any Source from as many threads
// as you like. Results are those of the library's engine (the same
// candidates, points and ranks as the exported C functions give), with
// every field of the definitions and, on request, a trace of why each
// candidate matched.
//
//   std::shared_ptr<const sorn::Pack> pack = sorn::Pack::BuiltIn();
//   sorn::Identifier id(pack);
//   sorn::Result r = id.IdentifyPath("photo.jpg");
//   if (r.status.ok() && !r.candidates.empty())
//     std::cout << sorn::ToUtf8(r.candidates[0].format.type) << "\n";
//
// Texts of the pack (type, extension, MIME type, identifier) are views of
// its 8-bit bytes in Windows-1252, valid while the Pack lives; ToUtf8 makes
// them readable.
#ifndef SORN_IDENTIFIER_H_
#define SORN_IDENTIFIER_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sorn/source.h"
#include "sorn/status.h"
#include "sorn/trace.h"

namespace sorn {

class Engine;
class PackIndex;
class DefinitionSet;

// The descriptive fields of one definition.
struct Format {
  int32_t definition = 0;  // its index in the pack, from 1
  std::string_view type;   // "TYPE"
  std::string_view ext;    // "EXT ": may list several extensions, "TIF/TIFF"
  std::string_view mime;   // "MIME"; empty when the definition has none
  std::string_view id;     // "TAG ": the definition's stable identifier, or empty
  std::string_view puid;   // "PUID": PRONOM identifiers, blank-separated, or empty
  bool has_mime = false;
};

// The largest definitions area that a strict load takes (256 MiB, some
// thousand times the default pack's): a header that declares more is
// refused before anything beyond it is read.
inline constexpr uint64_t kMaxPackAreaBytes = uint64_t{256} << 20;

// How Pack::Load reads a pack file.
struct PackLoadOptions {
  // Strict: refuse a pack that is damaged (kDamaged: its header or area cut
  // short, a record that runs past its container or reads negative, fewer
  // definitions than the header declares; Pack::damage() says which) or
  // that holds no definitions (kNotAPack). Tolerant (false): read it as far
  // as it goes, as Sorn_LoadDefsPack does, and let damage() tell.
  bool strict = true;
  // Either way, a header that declares a larger area is refused (kTooLarge).
  uint64_t max_area_bytes = kMaxPackAreaBytes;
};

// A loaded definitions pack: immutable, shared by any number of identifiers
// and threads.
class Pack {
 public:
  // The default pack built into this library, or nullptr in a build that
  // has none.
  static std::shared_ptr<const Pack> BuiltIn();
  // A pack file: its header and the definitions area it declares, never
  // the bytes after it. Fails (kCannotOpen, kNotAPack, kDamaged, kTooLarge)
  // with the reason, by the options (strict by default).
  static Status Load(std::string_view path, std::shared_ptr<const Pack>* pack);
  static Status Load(std::string_view path, std::shared_ptr<const Pack>* pack,
                     const PackLoadOptions& options);
  // A pack's bytes. Fails with kNotAPack when they are not a pack.
  static Status FromBytes(std::string bytes, std::shared_ptr<const Pack>* pack);
  // One pack of the definitions of `packs`, in their order (each pack's as
  // they stand in it). Fails with kTooLarge beyond what a pack can hold.
  static Status Combine(const std::vector<std::shared_ptr<const Pack>>& packs,
                        std::shared_ptr<const Pack>* pack);

  // The count the header declares, and the definitions the pack holds
  // (indexes 1 to size()).
  int32_t declared_count() const;
  int32_t size() const;
  // The fields of definition 1 to size(); an empty Format for any other.
  const Format& format(int32_t definition) const;

  // Empty for a whole pack; else the first damage found, in one line.
  const std::string& damage() const;

  // The pack's identity: its length in bytes and the SHA-256 of its bytes
  // (64 lower-case hex digits, worked out at each call).
  uint64_t byte_size() const;
  std::string sha256() const;

  // The definition whose identifier ("TAG ") is `id`, the first of several;
  // 0 when none.
  int32_t Find(std::string_view id) const;

  Pack(const Pack&) = delete;
  Pack& operator=(const Pack&) = delete;

 private:
  friend class Identifier;  // its engines search the pack's index

  explicit Pack(std::shared_ptr<const DefinitionSet> defs);
  // Fails with kNotAPack when `defs` were not read from a pack.
  static Status Make(const std::shared_ptr<const DefinitionSet>& defs,
                     std::shared_ptr<const Pack>* pack);
  // The index and the tables of formats are made at their first use (once,
  // whichever thread asks first): a pack that is only joined to others
  // (Combine) never needs them.
  const std::shared_ptr<const PackIndex>& index() const;
  const std::vector<Format>& formats() const;

  std::shared_ptr<const DefinitionSet> defs_;
  mutable std::once_flag index_once_;
  mutable std::shared_ptr<const PackIndex> index_;
  mutable std::once_flag formats_once_;
  mutable std::vector<Format> formats_;  // by definition index; [0] empty
  // Sorted by identifier, at the first Find.
  mutable std::once_flag by_id_once_;
  mutable std::vector<std::pair<std::string_view, int32_t>> by_id_;
};

struct Candidate {
  // What the candidate rests on: a definition of the pack, with the points
  // docs/identification.md ("Points") gives it; the container layer
  // (Request::container), which names a definition of the pack from a ZIP
  // or compound file's directory and gives no points; the text layer
  // (Request::text), which names text formats by their structure and gives
  // no points; or the contents' being empty: no bytes for any of them to
  // rest on, and the one candidate of such a result (whatever the Request),
  // with the id and type "empty", no extension and the MIME type
  // "inode/x-empty". Last, behind other bytes (Request::container): a
  // format whose readers skip bytes before it, named by the pack's
  // definitions over the contents from where it begins (`start`), with no
  // points.
  enum class Basis { kPack, kContainer, kText, kEmpty, kLeading };

  int32_t rank = 0;  // from 1
  Format format;     // for the text layer: definition 0, and its own fields
  Basis basis = Basis::kPack;
  int32_t points = 0;
  double share = 0;  // percent of the points of every pack candidate
  // An explanation was asked for: the trace for a pack candidate, the text
  // model's features (below) for the text layer's.
  bool traced = false;
  Trace trace;  // when traced
  // The text layer's candidate: 1 when an exact check of structure decided
  // (valid JSON, markup, a "#!" line, a format's own first line), else the
  // learned model's calibrated probability that the format is right (for
  // the generic "ASCII text", that the text is no format the model knows);
  // negative for a pack candidate and for a structure test alone.
  double confidence = -1;
  // With a trace asked for, the text model's features that decided: a token
  // (and the one before it, or "^" for the start) and its weight.
  struct TextFeature {
    std::string token;
    std::string before;
    double weight = 0;
  };
  std::vector<TextFeature> text_features;
  std::string_view text_model_format;  // the model's first format, when it ran
  uint64_t start = 0;                  // kLeading: the bytes before the format
};

// Whether the bytes read are text, and how (Request::text, ::encoding).
struct TextInfo {
  bool checked = false;  // the text layer looked at the contents
  bool text = false;
  // "us-ascii", "utf-8", "utf-16le", "utf-16be", "utf-32le", "utf-32be",
  // "iso-8859-1", "windows-1252", "ebcdic"; "binary" when not text.
  std::string_view encoding;
  bool bom = false;
  std::string_view line_endings;  // "LF", "CRLF", "CR", "mixed", or ""
  // What named the text format, as a phrase ("a JSON validation of the
  // sample", "its #! line"); empty for plain text or when not looked at.
  std::string_view rule;
};

struct Result {
  // ok: the contents were read and scored; else why they could not be.
  Status status;
  uint64_t size = 0;  // bytes of the contents
  int64_t total_points = 0;
  std::vector<Candidate> candidates;  // rank 1 first
  TextInfo text;
  // The pack that made the result. Its views (the candidates' fields and
  // traces) stay valid while the pack lives: keep the Pack, or the
  // Identifier that holds it, for as long as the result is used.
  const Pack* pack = nullptr;
};

struct Request {
  // Candidates that carry a trace: 0 none, -1 all, else the best N.
  int32_t trace_top = 0;
  // The text layer: when no pack candidate rests on more than weak evidence
  // (kWeakPoints or fewer: two pattern bytes at the start, no string) and
  // the contents read are text, a candidate for their text format leads
  // the list; the pack's candidates follow in their order. On unless the
  // caller wants the pack's answers alone.
  bool text = true;
  // Work out Result::text (the encoding) for every contents, not only those
  // the text layer looks at.
  bool encoding = false;
  // The container layer: contents that open with a ZIP or compound file
  // signature, or an executable's (a self-extracting archive), have their
  // directory read (positioned reads of a bounded part of it, through a few
  // cached 64 KiB blocks; docs/sorn.md, section Containers). When its member
  // names tell a format, a candidate for that definition of the pack (found
  // by its identifier) is added: first when every pack candidate is the
  // generic container or a format of its family (the formats the directory
  // decides between), else after the pack's candidates. None is added when
  // the pack ranks that definition first already, when the directory tells
  // only the generic container and the pack holds it at any rank, or when
  // the pack has no definition of that identifier.
  //
  // Behind other bytes: when the pack names nothing of the contents (a
  // weak candidate too is a format that holds the first bytes, as a tar
  // archive's header does its member), a ZIP archive whose first member's
  // header stands in the first 8 KiB is read by its end record as above,
  // and leads (when its members tell only the archive, the pack over the
  // contents from the archive's start may name a ZIP-based format, which
  // then leads as one behind other bytes); and a PDF header in the first 1024 bytes, or an MPEG
  // transport or program stream or MPEG audio frames by their sync in the
  // first 8 KiB (container/leading.h), have the pack identify the contents
  // from there: when its first candidate is of that format, a candidate for
  // it (Basis::kLeading) leads the list.
  bool container = true;
};

inline constexpr int32_t kWeakPoints = 2000;

// Identifies with engines from a pool over one pack. Safe to call from many
// threads at once: each call takes an engine of its own.
class Identifier {
 public:
  explicit Identifier(std::shared_ptr<const Pack> pack);
  ~Identifier();
  Identifier(const Identifier&) = delete;
  Identifier& operator=(const Identifier&) = delete;

  // A named file, opened once for shared reading (never written).
  Result IdentifyPath(std::string_view path, const Request& request = Request()) const;
  // Bytes in memory, not copied.
  Result IdentifyBytes(std::string_view bytes, const Request& request = Request()) const;
  // Any source; it is read during the call only.
  Result Identify(Source& source, const Request& request = Request()) const;

  const std::shared_ptr<const Pack>& pack() const { return pack_; }

 private:
  struct Pool;
  void Run(Engine& engine, Source& source, const Request& request, Result* out) const;
  void Container(const Engine& engine, Source& source, std::string_view window,
                 const Request& request, Result* r) const;
  void Leading(Source& source, std::string_view window, const Request& request, Result* r) const;
  // Identifies the contents from `offset` on with the pack alone; when
  // `names` accepts that result, its first candidate leads `r` as one
  // behind other bytes (true).
  bool LeadFrom(Source& source, uint64_t offset, const Request& request, Result* r,
                const std::function<bool(const Result&)>& names) const;
  void Text(const Engine& engine, std::string_view sample, const Request& request, Result* r) const;

  std::shared_ptr<const Pack> pack_;
  std::unique_ptr<Pool> pool_;
};

// The word of a candidate's basis as records show it: "pack", "container",
// "text", "empty" or "leading".
std::string_view BasisName(Candidate::Basis basis);

// A pack text as UTF-8 (Windows-1252 decoded), with "\xHH" for each byte
// that has no visible character and "\\" for a backslash.
std::string ToUtf8(std::string_view pack_text);

}  // namespace sorn

#endif  // SORN_IDENTIFIER_H_
