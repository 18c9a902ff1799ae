#include "engine/engine.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "defs/pack_reader.h"
#include "engine/scoring.h"
#include "engine/version.h"
#include "platform/platform.h"

namespace sorn {
namespace {

class FileSource : public ContentSource {
 public:
  explicit FileSource(std::string name) : name_(std::move(name)) {}

  bool ReadHead(std::string* head) override {
    platform::ScopedFile file;
    if (!file.Open(name_)) return false;
    const uint64_t size = platform::Size(file.handle());
    const size_t n = static_cast<size_t>(std::min<uint64_t>(size, kHeadBytes));
    head->assign(n, ' ');
    platform::Read(file.handle(), reinterpret_cast<uint8_t*>(head->data()), n);
    return true;
  }

  bool ReadScanText(std::string* raw) override { return ReadScanTextOfFile(name_, raw); }

 private:
  std::string name_;
};

class MemorySource : public ContentSource {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}

  bool ReadHead(std::string* head) override {
    head->assign(bytes_, 0, std::min<size_t>(bytes_.size(), kHeadBytes));
    return true;
  }

  bool ReadScanText(std::string* raw) override {
    if (bytes_.size() <= static_cast<size_t>(kWholeFileLimit)) {
      *raw = bytes_;
    } else {
      raw->assign(bytes_, 0, kSliceBytes);
      raw->push_back(kSliceJoin);
      raw->append(bytes_, bytes_.size() - kSliceBytes, kSliceBytes);
    }
    return true;
  }

 private:
  std::string bytes_;
};

}  // namespace

std::unique_ptr<ContentSource> MakeFileSource(std::string name) {
  return std::make_unique<FileSource>(std::move(name));
}

std::unique_ptr<ContentSource> MakeMemorySource(std::string bytes) {
  return std::make_unique<MemorySource>(std::move(bytes));
}

// The ScanText of one analysis: the raw contents, loaded at the first string
// test that finds them empty, and which needles they hold, learnt in one
// pass at the first search.
class ContentText {
 public:
  // `buffer` holds the contents; it is the engine's, kept from one analysis
  // to the next so that large files do not cost a fresh allocation each.
  ContentText(ContentSource* source, const PackIndex& pack, std::string* buffer)
      : source_(source), pack_(pack), raw_(*buffer) {
    raw_.clear();
  }

  // False when the file cannot be opened.
  bool Ensure() {
    if (!raw_.empty()) return true;
    if (!source_->ReadScanText(&raw_)) {
      raw_.clear();
      return false;
    }
    scanned_ = false;
    return true;
  }
  bool empty() const { return raw_.empty(); }

  bool Holds(int32_t id) {
    if (!scanned_) {
      found_.assign(pack_.needle_count(), 0);
      pack_.search().Scan(raw_, &found_);
      scanned_ = true;
    }
    return found_[static_cast<size_t>(id)] != 0;
  }

 private:
  ContentSource* source_;
  const PackIndex& pack_;
  std::string& raw_;
  bool scanned_ = false;
  std::vector<uint8_t> found_;
};

Engine::Engine() { SetDefinitions(ParseDefsPack(std::string())); }

void Engine::SetDefinitions(std::shared_ptr<const DefinitionSet> defs) {
  SetPack(std::make_shared<const PackIndex>(std::move(defs)));
}

void Engine::SetPack(std::shared_ptr<const PackIndex> pack) {
  pack_ = std::move(pack);
  results_.Resize(pack_->defs().read_count());
}

int32_t Engine::LoadDefsPack(const char* folder) {
  // The old tables go first, so a load that cannot be held leaves none.
  SetDefinitions(ParseDefsPack(std::string()));
  try {
    SetDefinitions(LoadDefsPackFromFolder(folder ? folder : ""));
  } catch (const std::bad_alloc&) {
    SetDefinitions(ParseDefsPack(std::string()));
  }
  return pack_->defs().declared_count();
}

int32_t Engine::SubmitFile(const char* filename) {
  std::string name(filename ? filename : "");
  auto source = MakeFileSource(name);
  return Submit(std::move(name), std::move(source));
}

int32_t Engine::Submit(std::string name, std::unique_ptr<ContentSource> source) {
  submitted_ = false;
  results_.Empty();
  name_ = std::move(name);
  source_.reset();
  std::string head;
  if (!source->ReadHead(&head)) return 0;
  head_ = std::move(head);
  source_ = std::move(source);
  submitted_ = true;
  return 1;
}

// The pattern test, then the string test of one definition; the points, or 0.
int32_t Engine::ScoreDefinition(int32_t d, ContentText* text, bool* ok) const {
  int32_t points = ScorePatterns(pack_->defs().at(d).patterns, head_);
  if (points <= 0) return points;
  for (auto *r = pack_->StringsBegin(d), *end = pack_->StringsEnd(d); r != end; ++r) {
    if (r->id == PackIndex::kRejected) return 0;
    if (!text->Ensure()) {
      *ok = false;
      return 0;
    }
    if (text->empty()) return 0;
    if (r->id != PackIndex::kEmptyString && !text->Holds(r->id)) return 0;
    points = AddPoints(points, static_cast<uint64_t>(r->size), kStringPoints);
    if (yield_) platform::YieldProcessor();
  }
  return points;
}

int32_t Engine::Analyze() {
  if (!submitted_) return 0;
  results_.Empty();
  bool ok = true;
  ContentText text(source_.get(), *pack_, &scan_buffer_);
  pack_->Candidates(head_, &candidates_);
  if (yield_) {
    // The exported function yields after every definition read from the
    // pack, scored or passed over by the index alike.
    const int32_t count = pack_->defs().read_count();
    size_t next = 0;
    for (int32_t d = 1; d <= count; ++d) {
      if (next < candidates_.size() && candidates_[next] == d) {
        ++next;
        results_.Append(d, ScoreDefinition(d, &text, &ok));
      }
      platform::YieldProcessor();
    }
  } else {
    for (const int32_t d : candidates_) results_.Append(d, ScoreDefinition(d, &text, &ok));
  }
  if (results_.count() > 0) results_.Rank();
  // The contents live for one analysis, unless the caller keeps the buffer
  // for the next one.
  if (!keep_buffer_) std::string().swap(scan_buffer_);
  return ok ? 1 : 0;
}

int32_t Engine::GetInfo(int32_t code, int32_t index, char* buffer) const {
  if (buffer) buffer[0] = '\0';
  switch (code) {
    case kInfoLibVersion:
      return kLibVersionNumber;
    case kInfoDefCount:
      return pack_->defs().declared_count();
    case kInfoResultCount:
      return results_.count();
    case kInfoResultType:
    case kInfoResultExt: {
      const int32_t d = results_.DefinitionAtRank(index);
      if (d >= 1 && d <= pack_->defs().read_count() && buffer) {
        const Definition& def = pack_->defs().at(d);
        const ByteView text = code == kInfoResultType ? def.type : def.ext;
        const size_t n = std::min<size_t>(text.size(), kInfoTextMax);
        if (n > 0) std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
      }
      return 1;
    }
    case kInfoResultPoints:
      return results_.PointsAtRank(index);
    default:
      return 0;
  }
}

}  // namespace sorn
