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

bool LoadThroughSource(void* context, std::string* raw) {
  return static_cast<ContentSource*>(context)->ReadScanText(raw);
}

}  // namespace

std::unique_ptr<ContentSource> MakeFileSource(std::string name) {
  return std::make_unique<FileSource>(std::move(name));
}

std::unique_ptr<ContentSource> MakeMemorySource(std::string bytes) {
  return std::make_unique<MemorySource>(std::move(bytes));
}

Engine::Engine() : defs_(ParseDefsPack(std::string())) {}

void Engine::SetDefinitions(std::shared_ptr<const DefinitionSet> defs) {
  defs_ = std::move(defs);
  results_.Resize(defs_->read_count());
}

int32_t Engine::LoadDefsPack(const char* folder) {
  // The old tables go first, so a load that cannot be held leaves none.
  SetDefinitions(ParseDefsPack(std::string()));
  try {
    SetDefinitions(LoadDefsPackFromFolder(folder ? folder : ""));
  } catch (const std::bad_alloc&) {
    SetDefinitions(ParseDefsPack(std::string()));
  }
  return defs_->declared_count();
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

int32_t Engine::Analyze() {
  if (!submitted_) return 0;
  results_.Empty();
  bool ok = true;
  ScanText scan(&LoadThroughSource, source_.get());
  const DefinitionSet& defs = *defs_;
  const int32_t count = defs.read_count();
  for (int32_t d = 1; d <= count; ++d) {
    const Definition& def = defs.at(d);
    int32_t points = ScorePatterns(def.patterns, head_);
    if (points > 0) {
      const StringOutcome s = ScoreStrings(def.strings, points, &scan);
      points = s.points;
      if (s.load_failed) ok = false;
      if (yield_) {
        for (int32_t k = 0; k < s.found; ++k) platform::YieldProcessor();
      }
    }
    results_.Append(d, points);
    if (yield_) platform::YieldProcessor();
  }
  if (results_.count() > 0) results_.Rank();
  return ok ? 1 : 0;
}

int32_t Engine::GetInfo(int32_t code, int32_t index, char* buffer) const {
  if (buffer) buffer[0] = '\0';
  switch (code) {
    case kInfoLibVersion:
      return kLibVersionNumber;
    case kInfoDefCount:
      return defs_->declared_count();
    case kInfoResultCount:
      return results_.count();
    case kInfoResultType:
    case kInfoResultExt: {
      const int32_t d = results_.DefinitionAtRank(index);
      if (d >= 1 && d <= defs_->read_count() && buffer) {
        const Definition& def = defs_->at(d);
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
