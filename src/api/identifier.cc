// The C++ face over the engine: packs as shared immutable indexes, and a
// pool of engines so that any number of threads can identify at once.
#include "sorn/identifier.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <new>
#include <stdexcept>

#include "container/evidence.h"
#include "container/leading.h"
#include "engine/engine.h"
#include "engine/pack_index.h"
#include "pack/pack_reader.h"
#include "pack/pack_writer.h"
#include "text/formats.h"
#include "text/text_codec.h"
#include "text/text_layer.h"
#include "util/sha256.h"

namespace sorn {
namespace {

// What the text layer checked and by what it settled, for --explain: the
// one place that says it, so that every host says the same.
std::string TextLayerWhy(const Result& r, size_t read) {
  std::string s = "text layer: no pack candidate above " + std::to_string(kWeakPoints) +
                  " points, so it read the first " + std::to_string(read) +
                  (read == 1 ? " byte: " : " bytes: ") + std::string(r.text.encoding) + " text";
  if (!r.text.line_endings.empty()) {
    s += ", " + std::string(r.text.line_endings) + " line endings";
  }
  if (r.text.rule.empty()) return s + "; no test of structure held, so plain text";
  return s + "; named by " + std::string(r.text.rule);
}

// The contents from `offset` on, as a source of their own.
class OffsetSource final : public Source {
 public:
  OffsetSource(Source& base, uint64_t offset) : base_(base), offset_(offset) {}
  Status Size(uint64_t* size) override {
    uint64_t whole = 0;
    Status s = base_.Size(&whole);
    *size = whole > offset_ ? whole - offset_ : 0;
    return s;
  }
  Status ReadAt(uint64_t offset, char* out, size_t n, size_t* got) override {
    return base_.ReadAt(offset_ + offset, out, n, got);
  }
  void Release() override { base_.Release(); }
  bool SmallReadsAreCheap() const override { return base_.SmallReadsAreCheap(); }

 private:
  Source& base_;
  uint64_t offset_;
};

// No candidate but the pack's, none above weak evidence: what the text
// layer waits for.
bool OnlyWeak(const Result& r) {
  return std::all_of(r.candidates.begin(), r.candidates.end(), [](const Candidate& c) {
    return c.basis == Candidate::Basis::kPack && c.points <= kWeakPoints;
  });
}

// What other bytes may stand before: contents of which the pack names
// nothing. A weak candidate is still a format that holds the first bytes
// (a tar archive's header is weak evidence, and its member stands behind
// it).
bool NothingNamed(const Result& r) { return r.candidates.empty(); }

void Renumber(Result* r) {
  for (size_t i = 0; i < r->candidates.size(); ++i) {
    r->candidates[i].rank = static_cast<int32_t>(i) + 1;
  }
}

}  // namespace

// --- Pack ----------------------------------------------------------------------

Status Pack::Make(const std::shared_ptr<const DefinitionSet>& defs,
                  std::shared_ptr<const Pack>* pack) {
  if (!defs->recognised()) return Status::NotAPack(kNotAPackReason);
  *pack = std::shared_ptr<const Pack>(new Pack(defs));
  return Status();
}

Pack::Pack(std::shared_ptr<const DefinitionSet> defs) : defs_(std::move(defs)) {}

const std::shared_ptr<const PackIndex>& Pack::index() const {
  std::call_once(index_once_, [this] { index_ = PackIndex::Make(defs_); });
  return index_;
}

const std::vector<Format>& Pack::formats() const {
  std::call_once(formats_once_, [this] {
    const DefinitionSet& defs = *defs_;
    formats_.resize(static_cast<size_t>(defs.read_count()) + 1);
    for (int32_t d = 1; d <= defs.read_count(); ++d) {
      Format& f = formats_[static_cast<size_t>(d)];
      f.definition = d;
      f.type = defs.at(d).type;
      f.ext = defs.at(d).ext;
    }
    // One walk over the further fields, which stand in definition order (a
    // definition's later value of a tag has replaced its earlier one).
    for (const InfoEntry& e : defs.extra_info()) {
      Format& f = formats_[e.definition];
      if (e.tag == pack::Tag::kMime) {
        f.mime = e.value;
        f.has_mime = true;
      } else if (e.tag == pack::Tag::kTag) {
        f.id = e.value;
      } else if (e.tag == pack::Tag::kPuid) {
        f.puid = e.value;
      }
    }
  });
  return formats_;
}

int32_t Pack::size() const { return defs_->read_count(); }

const Format& Pack::format(int32_t definition) const {
  const std::vector<Format>& all = formats();
  return definition >= 1 && definition <= size() ? all[static_cast<size_t>(definition)] : all[0];
}

int32_t Pack::Find(std::string_view id) const {
  // Sorted at the first look-up: most runs never look a format up by its
  // identifier.
  std::call_once(by_id_once_, [this] {
    for (const Format& f : formats()) {
      if (!f.id.empty()) by_id_.emplace_back(f.id, f.definition);
    }
    std::stable_sort(by_id_.begin(), by_id_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  });
  auto it = std::lower_bound(by_id_.begin(), by_id_.end(), id,
                             [](const auto& e, std::string_view v) { return e.first < v; });
  return it != by_id_.end() && it->first == id ? it->second : 0;
}

std::string Pack::sha256() const {
  if (!defs_->joined()) return text::Hex(Sha256(defs_->bytes()), "", true);
  // A joined pack's identity is that of the pack its definitions are
  // written as: written here, for the digest alone.
  std::vector<DefinitionSource> all;
  all.reserve(static_cast<size_t>(defs_->read_count()));
  for (int32_t d = 1; d <= defs_->read_count(); ++d) all.push_back(SourceOf(*defs_, d));
  return text::Hex(Sha256(WritePack(all)), "", true);
}

Status Pack::Load(std::string_view path, std::shared_ptr<const Pack>* pack) {
  return Load(path, pack, PackLoadOptions());
}

Status Pack::Load(std::string_view path, std::shared_ptr<const Pack>* pack,
                  const PackLoadOptions& options) {
  Status s;
  auto defs = LoadDefsPackFile(path, &s, options.max_area_bytes, platform::NameText::kUtf8);
  if (!s.ok()) return s;
  if (options.strict && defs->recognised()) {
    if (!defs->damage().empty()) return Status::Damaged("damaged pack: " + defs->damage());
    if (defs->read_count() == 0) return Status::NotAPack("the pack holds no definitions");
  }
  return Make(defs, pack);
}

Status Pack::FromBytes(std::string bytes, std::shared_ptr<const Pack>* pack) {
  return Make(ParseDefsPack(std::move(bytes)), pack);
}

Status Pack::Combine(const std::vector<std::shared_ptr<const Pack>>& packs,
                     std::shared_ptr<const Pack>* pack) {
  std::vector<std::shared_ptr<const DefinitionSet>> parts;
  parts.reserve(packs.size());
  for (const auto& p : packs) parts.push_back(p->defs_);
  std::shared_ptr<const DefinitionSet> joined;
  if (Status s = JoinDefinitionSets(parts, &joined); !s.ok()) return s;
  return Make(joined, pack);
}

const std::string& Pack::damage() const { return defs_->damage(); }
int32_t Pack::declared_count() const { return defs_->declared_count(); }
uint64_t Pack::byte_size() const { return defs_->byte_size(); }

std::string ToUtf8(std::string_view pack_text) { return text::Escape(pack_text); }

std::string_view BasisName(Candidate::Basis basis) {
  switch (basis) {
    case Candidate::Basis::kPack:
      return "pack";
    case Candidate::Basis::kContainer:
      return "container";
    case Candidate::Basis::kText:
      return "text";
    case Candidate::Basis::kEmpty:
      return "empty";
    case Candidate::Basis::kLeading:
      return "leading";
  }
  return "";
}

// --- Identifier -----------------------------------------------------------------

struct Identifier::Pool {
  // Guards `idle` alone. An engine taken out of the pool belongs to one call and is used without
  // the lock.
  std::mutex mu;
  std::vector<std::unique_ptr<Engine>> idle;
};

Identifier::Identifier(std::shared_ptr<const Pack> pack)
    : pack_(std::move(pack)), pool_(std::make_unique<Pool>()) {
  // The pack's index is made here, once for every identifier of the pack,
  // rather than by the first identification (a server's first request).
  if (pack_) pack_->index();
}

Identifier::~Identifier() = default;

Result Identifier::IdentifyPath(std::string_view path, const Request& request) const {
  FileSource::Options options;
  options.keep_open = true;  // one open for the head and the contents
  options.report_read_errors = true;
  FileSource source{std::string(path), options};
  return Identify(source, request);
}

Result Identifier::IdentifyBytes(std::string_view bytes, const Request& request) const {
  MemorySource source(bytes);
  return Identify(source, request);
}

Result Identifier::Identify(Source& source, const Request& request) const {
  std::unique_ptr<Engine> engine;
  {
    std::lock_guard lock(pool_->mu);
    if (!pool_->idle.empty()) {
      engine = std::move(pool_->idle.back());
      pool_->idle.pop_back();
    }
  }
  if (!engine) {
    engine = std::make_unique<Engine>(Engine::Options{
        .yield = false, .keep_buffer = true, .reuse_whole_head = true, .scan_in_pieces = true});
    engine->SetIndex(pack_->index());
  }

  Result r;
  r.pack = pack_.get();
  try {
    Run(*engine, source, request, &r);
  } catch (const std::bad_alloc&) {
    r = Result();
    r.pack = pack_.get();
    r.status = Status::TooLarge("out of memory");
  }
  // The engine borrows the source only for this call.
  engine->Withdraw();
  std::lock_guard lock(pool_->mu);
  pool_->idle.push_back(std::move(engine));
  return r;
}

void Identifier::Run(Engine& engine, Source& source, const Request& request, Result* out) const {
  Result& r = *out;
  engine.set_trace(request.trace_top != 0);
  r.status = engine.Submit(std::string(), &source);
  if (r.status.ok()) r.status = engine.Analyze();
  if (r.status.ok()) {
    r.size = engine.size();
    const ResultList& results = engine.results();
    r.candidates.resize(static_cast<size_t>(results.count()));
    for (int32_t rank = 1; rank <= results.count(); ++rank) {
      Candidate& c = r.candidates[static_cast<size_t>(rank) - 1];
      c.rank = rank;
      c.format = pack_->format(results.DefinitionAtRank(rank));
      c.points = results.PointsAtRank(rank);
      r.total_points += c.points;
      if (request.trace_top < 0 || rank <= request.trace_top) {
        c.traced = true;
        c.trace = engine.TraceAtRank(rank);
      }
    }
    for (Candidate& c : r.candidates) {
      c.share = r.total_points > 0 ? 100.0 * c.points / static_cast<double>(r.total_points) : 0.0;
    }
    // The first bytes, for the layers that look past the pack: the head
    // when it holds the contents, else read once.
    std::unique_ptr<char[]> read;  // not blanked first: only what is read is looked at
    std::string_view window = engine.head();
    const bool weak = OnlyWeak(r);
    if (r.size > window.size() &&
        (request.encoding || (weak && (request.container || request.text)))) {
      const auto n = static_cast<size_t>(std::min<uint64_t>(r.size, kTextSampleBytes));
      read.reset(new char[n]);
      uint64_t size = 0;
      size_t got = 0;
      if (source.Size(&size).ok() && source.ReadAt(0, read.get(), n, &got).ok()) {
        window = std::string_view(read.get(), got);
      }
      source.Release();
    }
    if (request.container) Container(engine, source, window, request, &r);
    if (request.container) Leading(source, window, request, &r);
    if (request.text || request.encoding) Text(engine, window, request, &r);
    if (r.size == 0 && r.candidates.empty()) {
      Candidate c;  // no bytes: no definition or text format can hold
      c.rank = 1;
      c.basis = Candidate::Basis::kEmpty;
      c.format.type = "empty";
      c.format.id = "empty";
      c.format.mime = "inode/x-empty";
      c.format.has_mime = true;
      c.traced = request.trace_top != 0;
      if (c.traced) {
        c.trace.layer = "no bytes: nothing for a pattern, a string or the text layer to rest on";
      }
      r.candidates.push_back(c);
    }
  }
}

void Identifier::Container(const Engine& engine, Source& source, std::string_view window,
                           const Request& request, Result* r) const {
  const std::string_view head = engine.head();
  // A ZIP archive behind other bytes shows its first member's header early.
  // (An executable that carries one leads it: a self-extracting program.)
  const bool behind = !container::WorthExamining(head) && NothingNamed(*r) &&
                      window.find(std::string_view("PK\x03\x04", 4)) != std::string_view::npos;
  if (!container::WorthExamining(head) && !behind) return;
  uint64_t size = 0;
  if (!source.Size(&size).ok()) return;
  const container::Evidence ev = container::Examine(source, size, head);
  source.Release();
  if (ev.kind == container::Kind::kNone) return;
  const int32_t d = pack_->Find(ev.id);
  if (d == 0) return;
  // Nothing to add when the pack ranks the format first already, nor when the
  // members tell only the generic container and the pack has it anywhere.
  if (!r->candidates.empty() && r->candidates[0].format.definition == d) return;
  if (ev.generic && std::any_of(r->candidates.begin(), r->candidates.end(),
                                [&](const Candidate& c) { return c.format.definition == d; })) {
    return;
  }
  // Behind other bytes, a format the members do not tell (the generic
  // archive) may be one the pack names by its strings from the archive's
  // start on: a ZIP-based format there.
  if (behind && ev.start > 0 && ev.generic &&
      LeadFrom(source, ev.start, request, r, [&](const Result& from) {
        return from.candidates[0].format.definition != d &&
               std::any_of(from.candidates.begin(), from.candidates.end(),
                           [&](const Candidate& c) { return c.format.definition == d; });
      })) {
    return;
  }
  const bool leads =
      (behind && ev.start > 0) ||
      std::all_of(r->candidates.begin(), r->candidates.end(),
                  [&](const Candidate& c) { return container::InFamily(ev.kind, c.format.id); });
  Candidate c;
  c.basis = Candidate::Basis::kContainer;
  c.format = pack_->format(d);
  r->candidates.insert(leads ? r->candidates.begin() : r->candidates.end(), c);
  Renumber(r);
}

void Identifier::Leading(Source& source, std::string_view window, const Request& request,
                         Result* r) const {
  if (!NothingNamed(*r)) return;
  for (const container::LeadingStart& start : container::FindLeadingStarts(window)) {
    const bool led = LeadFrom(source, start.offset, request, r, [&](const Result& from) {
      return container::InLeadingFamily(start.family, from.candidates[0].format.id);
    });
    if (led) return;
  }
}

bool Identifier::LeadFrom(Source& source, uint64_t offset, const Request& request, Result* r,
                          const std::function<bool(const Result&)>& names) const {
  Request pack_only;
  pack_only.text = false;
  pack_only.container = false;
  OffsetSource from(source, offset);
  const Result shifted = Identify(from, pack_only);
  if (!shifted.status.ok() || shifted.candidates.empty() || !names(shifted)) return false;
  Candidate c;
  c.basis = Candidate::Basis::kLeading;
  c.format = shifted.candidates[0].format;
  c.start = offset;
  c.traced = request.trace_top != 0;
  if (c.traced) {
    c.trace.layer = "behind " + std::to_string(offset) +
                    " other bytes, which its readers skip: the pack's definitions over the "
                    "contents from offset " +
                    std::to_string(offset) + " rank it first there with " +
                    std::to_string(shifted.candidates[0].points) + " points";
  }
  r->candidates.insert(r->candidates.begin(), c);
  Renumber(r);
  return true;
}

void Identifier::Text(const Engine& engine, std::string_view sample, const Request& request,
                      Result* r) const {
  // Contents whose container names them, or that stand behind other bytes,
  // are not text to be named.
  const bool weak = OnlyWeak(*r);
  if (!weak && !request.encoding) return;
  // The sample: the head when it holds the contents, else their start (a
  // failed read leaves the head, which is not the contents' sample then).
  if (r->size > sample.size() && sample.data() == engine.head().data()) return;
  const TextVerdict v = ClassifyText(sample, r->size, request.trace_top != 0);
  r->text.checked = true;
  r->text.text = v.text;
  r->text.encoding = text::EncodingName(v.encoding);
  r->text.bom = v.bom;
  r->text.line_endings = v.line_endings;
  r->text.rule = v.rule;
  if (!request.text || !weak || !v.text) return;
  Candidate c;
  c.basis = Candidate::Basis::kText;
  c.format.type = v.format.type;
  c.format.ext = v.format.ext;
  c.format.mime = v.format.mime;
  c.format.has_mime = true;
  c.format.id = v.format.id;
  c.format.puid = text::FormatPuids(v.format.id);
  c.confidence = v.confidence;
  // Its explanation: what the layer read and what named the format, and the
  // model's deciding features when the model ran.
  c.traced = request.trace_top != 0;
  if (c.traced) c.trace.layer = TextLayerWhy(*r, sample.size());
  if (v.model_ran) {
    c.text_model_format = v.model.id;
    for (int i = 0; i < v.model.feature_count; ++i) {
      const text::ModelFeature& mf = v.model.features[static_cast<size_t>(i)];
      c.text_features.push_back({mf.token, mf.before, mf.weight});
    }
  }
  r->candidates.insert(r->candidates.begin(), c);
  Renumber(r);
}

}  // namespace sorn
