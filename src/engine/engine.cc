#include "engine/engine.h"

#include <algorithm>
#include <cstring>

#include "engine/content.h"
#include "engine/scoring.h"
#include "pack/pack_reader.h"
#include "platform/platform.h"

namespace sorn {
namespace {

// Where each found string of the traces first stands in the contents,
// learnt in one pass over them for all the strings together: a pass per
// string would cost the strings times the contents.
void NoteFirstOffsets(std::vector<Trace>* traces, ByteView raw, uint64_t text_size,
                      const std::array<uint8_t, 256>& upper) {
  std::vector<std::string> needles;
  for (const Trace& t : *traces) {
    for (const StringTrace& st : t.strings) {
      if (st.found && !st.bytes.empty()) needles.emplace_back(st.bytes);
    }
  }
  std::sort(needles.begin(), needles.end());
  needles.erase(std::unique(needles.begin(), needles.end()), needles.end());
  std::vector<size_t> ends(needles.size(), 0);
  if (!needles.empty()) StringAutomaton(needles, upper).FirstEnds(raw, ends.data());
  for (Trace& t : *traces) {
    for (StringTrace& st : t.strings) {
      if (!st.found) continue;
      size_t at = 0;  // the empty string stands at the start
      if (!st.bytes.empty()) {
        const auto it = std::lower_bound(needles.begin(), needles.end(), st.bytes);
        const size_t end = ends[static_cast<size_t>(it - needles.begin())];
        if (end == 0) continue;
        at = end - st.bytes.size();
      }
      st.offset = ScanTextToFileOffset(at, text_size);
    }
  }
}

}  // namespace

// The ScanText of one analysis: the raw contents, loaded at the first string
// test that finds them empty, and which of the analysis's needles they
// hold, learnt in one pass at the first search after each load.
class Engine::ContentText {
 public:
  // `buffer` holds the contents; it is the engine's, kept from one analysis
  // to the next so that large files do not cost a fresh allocation each.
  // `live` are the needles that the analysis may ask about.
  // With `pieces`, the contents are searched for every live needle as they
  // are read, a piece at a time, and only what they hold is kept.
  ContentText(Source* source, const NeedleSearch& search, ScanBuffer* buffer,
              NeedleSearch::Scratch* scratch, const std::vector<int32_t>& live,
              const std::string* whole_head, bool pieces)
      : source_(source),
        search_(search),
        raw_(*buffer),
        scratch_(*scratch),
        live_(live),
        whole_head_(whole_head),
        pieces_(pieces && whole_head == nullptr) {
    raw_.Clear();
  }

  // Loads the contents when they are empty; the reason when they could not
  // be read.
  Status Ensure() {
    if (pieces_) return EnsureInPieces();
    if (!raw_.empty()) return Status();
    if (whole_head_) {
      raw_.Assign(*whole_head_);
      size_ = whole_head_->size();
    } else if (Status s = ReadScanText(*source_, &raw_, &size_); !s.ok()) {
      return s;
    }
    scanned_ = false;
    return Status();
  }
  bool empty() const { return pieces_ ? !loaded_ : raw_.empty(); }
  // The whole contents (not with pieces).
  ByteView raw() const { return raw_.view(); }
  uint64_t size() const { return size_; }

  bool Holds(int32_t id) {
    if (pieces_) return static_cast<size_t>(id) < found_.size() && found_[static_cast<size_t>(id)];
    if (!scanned_) {
      search_.Scan(raw_.view(), live_.data(), live_.size(), &scratch_);
      scanned_ = true;
    }
    return scratch_.found(id);
  }

 private:
  Source* source_;
  const NeedleSearch& search_;
  ScanBuffer& raw_;
  NeedleSearch::Scratch& scratch_;
  const std::vector<int32_t>& live_;
  // The pieces' reading and search: every live needle is looked for in each
  // piece until all are found, the pieces overlapping by the longest one's
  // size less a byte, so that each occurrence lies whole in some piece.
  Status EnsureInPieces() {
    if (loaded_) return Status();
    sought_.assign(live_.begin(), live_.end());
    std::sort(sought_.begin(), sought_.end());
    sought_.erase(std::unique(sought_.begin(), sought_.end()), sought_.end());
    size_t longest = 0;
    for (const int32_t id : sought_) longest = std::max(longest, search_.needle(id).size());
    found_.assign(sought_.empty() ? 0 : static_cast<size_t>(sought_.back()) + 1, 0);
    Status s = ReadScanTextInPieces(
        *source_, &raw_, kPieceBytes, longest > 0 ? longest - 1 : 0, &size_, [&](ByteView piece) {
          if (sought_.empty()) return false;
          search_.Scan(piece, sought_.data(), sought_.size(), &scratch_);
          const auto found = [&](int32_t id) {
            if (!scratch_.found(id)) return false;
            found_[static_cast<size_t>(id)] = 1;
            return true;
          };
          sought_.erase(std::remove_if(sought_.begin(), sought_.end(), found), sought_.end());
          return !sought_.empty();
        });
    raw_.Clear();
    if (!s.ok()) return s;
    loaded_ = size_ > 0;  // empty contents count as not read, as a whole read does
    return Status();
  }

  // A piece: a few hundred KiB, within the processor's second-level cache
  // with the search's tables.
  static constexpr size_t kPieceBytes = size_t{256} << 10;

  const std::string* whole_head_;
  const bool pieces_;
  uint64_t size_ = 0;
  bool scanned_ = false;
  bool loaded_ = false;          // with pieces: the contents were read, and hold bytes
  std::vector<int32_t> sought_;  // with pieces: the needles not found yet
  std::vector<uint8_t> found_;   // with pieces: by needle, whether the contents hold it
};

Engine::Engine() : Engine(Options()) {}

Engine::Engine(const Options& options) : defs_(ParseDefsPack(std::string())), options_(options) {
  results_.Resize(0);
}

Engine::~Engine() = default;

void Engine::SetDefinitions(std::shared_ptr<const DefinitionSet> defs) {
  defs_ = std::move(defs);
  index_.reset();
  results_.Resize(defs_->read_count());
}

void Engine::SetIndex(std::shared_ptr<const PackIndex> index) {
  defs_ = index->shared_defs();
  index_ = std::move(index);
  results_.Resize(defs_->read_count());
}

void Engine::EnsureIndex() {
  // The index is made at the first analysis, not at loading: a host that
  // loads a pack pays for reading and parsing it only.
  if (!index_) index_ = PackIndex::Make(defs_);
}

Status Engine::Submit(std::string name, std::unique_ptr<Source> source) {
  Source* borrowed = source.get();
  Status s = Submit(std::move(name), borrowed);
  if (s.ok()) owned_source_ = std::move(source);
  return s;
}

Status Engine::Submit(std::string name, Source* source) {
  submitted_ = false;
  results_.Empty();
  name_ = std::move(name);
  source_ = nullptr;
  owned_source_.reset();
  std::string head;
  uint64_t size = 0;
  bool whole = false;
  if (Status s = ReadHead(*source, &head, &size, &whole); !s.ok()) return s;
  head_ = std::move(head);
  size_ = size;
  head_is_whole_ = whole;
  source_ = source;
  submitted_ = true;
  return Status();
}

void Engine::Withdraw() {
  submitted_ = false;
  source_ = nullptr;
  owned_source_.reset();
}

// The string test of definition d, whose pattern test gave `points`; the
// final points, or 0. A failed read of the contents is noted in `*status`
// (the first one).
int32_t Engine::ScoreStrings(int32_t d, int32_t points, ContentText* text, Status* status,
                             Trace* trace) const {
  if (points <= 0) return points;
  for (const auto *r = index_->StringsBegin(d), *end = index_->StringsEnd(d); r != end; ++r) {
    if (r->id == PackIndex::kRejected) {
      if (trace) {
        trace->rejected = true;
        trace->points = 0;
      }
      return 0;
    }
    StringTrace* noted = nullptr;
    if (trace) {
      trace->strings.push_back({r->id >= 0 ? ByteView(index_->needle(r->id)) : ByteView()});
      noted = &trace->strings.back();
    }
    if (Status s = text->Ensure(); !s.ok()) {
      if (status->ok()) *status = std::move(s);
      if (trace) {
        trace->load_failed = true;
        trace->points = 0;
      }
      return 0;
    }
    if (text->empty() || (r->id != PackIndex::kEmptyString && !text->Holds(r->id))) {
      if (trace) trace->points = 0;
      return 0;
    }
    const int32_t before = points;
    points = AddPoints(points, static_cast<uint64_t>(r->size), kStringPoints);
    if (noted) {
      noted->found = true;
      noted->points =
          static_cast<int32_t>(static_cast<uint32_t>(points) - static_cast<uint32_t>(before));
    }
    if (options_.yield) platform::YieldProcessor();
  }
  if (trace) trace->points = points;
  return points;
}

Status Engine::Analyze() {
  if (!submitted_) return Status::InvalidArgument("nothing is submitted");
  results_.Empty();
  traces_.clear();
  EnsureIndex();
  index_->Candidates(head_, &candidates_);
  // The pattern test of every candidate first: the strings of those that
  // pass are all that the string search has to look for.
  pattern_points_.resize(candidates_.size());
  live_.clear();
  if (trace_) candidate_traces_.assign(candidates_.size(), Trace());
  for (size_t i = 0; i < candidates_.size(); ++i) {
    const int32_t d = candidates_[i];
    const int32_t points =
        ScorePatterns(defs_->at(d).patterns, head_, trace_ ? &candidate_traces_[i] : nullptr);
    pattern_points_[i] = points;
    if (points > 0) index_->AppendNeedlesOf(d, &live_);
  }
  Status status;
  const bool whole = options_.reuse_whole_head && head_is_whole_;
  ContentText text(source_, index_->search(), &scan_buffer_, &search_scratch_, live_,
                   whole ? &head_ : nullptr,
                   options_.scan_in_pieces && !trace_ && source_->SmallReadsAreCheap());
  auto score = [&](size_t i) {
    const int32_t d = candidates_[i];
    Trace* const trace = trace_ ? &candidate_traces_[i] : nullptr;
    const int32_t before = results_.count();
    results_.Append(d, ScoreStrings(d, pattern_points_[i], &text, &status, trace));
    if (trace && results_.count() > before) traces_.push_back(std::move(*trace));
  };
  if (options_.yield) {
    // The exported function yields after every definition read from the
    // pack, scored or passed over by the index alike.
    const int32_t count = defs_->read_count();
    size_t next = 0;
    for (int32_t d = 1; d <= count; ++d) {
      if (next < candidates_.size() && candidates_[next] == d) score(next++);
      platform::YieldProcessor();
    }
  } else {
    for (size_t i = 0; i < candidates_.size(); ++i) score(i);
  }
  if (results_.count() > 0) results_.Rank();
  if (trace_ && !text.empty()) {
    NoteFirstOffsets(&traces_, text.raw(), text.size(), index_->search().upper());
  }
  // The contents live for one analysis, unless the caller keeps the buffer
  // for the next one.
  if (!options_.keep_buffer) scan_buffer_.Release();
  return status;
}

const Trace& Engine::TraceAtRank(int32_t rank) const {
  static const Trace kNone;
  if (rank < 1 || rank > results_.count()) return kNone;
  const auto slot = static_cast<size_t>(results_.rank_order()[static_cast<size_t>(rank)]);
  return slot >= 1 && slot <= traces_.size() ? traces_[slot - 1] : kNone;
}

}  // namespace sorn
