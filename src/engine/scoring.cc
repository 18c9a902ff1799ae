#include "engine/scoring.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/platform.h"

namespace sorn {

int32_t ScorePatterns(ByteView block, ByteView head) {
  int32_t points = 0;
  size_t cursor = 0;
  while (cursor + 2 <= block.size()) {
    const int16_t offset = ReadLE16(block, cursor);
    const int16_t length = ReadLE16(block, cursor + 2);
    if (offset < 0 || length < 0) return 0;
    const ByteView pattern = SubRange(block, cursor + 4, static_cast<uint64_t>(length));
    cursor += 4 + static_cast<size_t>(length);
    if (pattern.empty()) continue;  // a size-0 pattern holds and adds nothing
    const size_t end = static_cast<size_t>(offset) + static_cast<size_t>(length);
    if (end > head.size()) return 0;
    if (std::memcmp(pattern.data(), head.data() + offset, pattern.size()) != 0) return 0;
    points = AddPoints(points, pattern.size(), offset == 0 ? kStartPatternPoints : kPatternPoints);
  }
  return points;
}

bool ScanText::Ensure() {
  if (!text_.empty()) return true;
  if (!loader_(context_, &text_)) {
    text_.clear();
    return false;
  }
  platform::UpperCaseInPlace(reinterpret_cast<uint8_t*>(text_.data()), text_.size());
  return true;
}

bool Contains(ByteView hay, ByteView needle) {
  if (needle.size() > hay.size()) return false;
  if (needle.size() == 1) return hay.find(needle[0]) != ByteView::npos;
  const std::boyer_moore_searcher searcher(needle.begin(), needle.end());
  return std::search(hay.begin(), hay.end(), searcher) != hay.end();
}

StringOutcome ScoreStrings(ByteView block, int32_t points, ScanText* scan) {
  StringOutcome out{points, false, 0};
  size_t cursor = 0;
  while (cursor + 2 <= block.size()) {
    const int32_t length = ReadLE32(block, cursor);
    if (length < 0) {
      out.points = 0;
      return out;
    }
    const ByteView needle = SubRange(block, cursor + 4, static_cast<uint64_t>(length));
    cursor += 4 + static_cast<size_t>(length);
    if (!scan->Ensure()) {
      out.points = 0;
      out.load_failed = true;
      return out;
    }
    const ByteView text = scan->text();
    if (text.empty() || !Contains(text, needle)) {
      out.points = 0;
      return out;
    }
    out.points = AddPoints(out.points, needle.size(), kStringPoints);
    ++out.found;
  }
  return out;
}

bool ReadScanTextOfFile(const std::string& name, std::string* raw) {
  platform::ScopedFile file;
  if (!file.Open(name)) return false;
  const uint64_t size = platform::Size(file.handle());
  auto base = [&](size_t n) {
    raw->assign(n, ' ');
    return reinterpret_cast<uint8_t*>(raw->data());
  };
  if (size > static_cast<uint64_t>(kWholeFileLimit)) {
    uint8_t* p = base(static_cast<size_t>(kWholeFileLimit) + 1);
    platform::Read(file.handle(), p, kSliceBytes);
    p[kSliceBytes] = static_cast<uint8_t>(kSliceJoin);
    platform::SetPosition(file.handle(), size - static_cast<uint64_t>(kSliceBytes));
    platform::Read(file.handle(), p + kSliceBytes + 1, kSliceBytes);
  } else {
    uint8_t* p = base(static_cast<size_t>(size));
    platform::Read(file.handle(), p, static_cast<size_t>(size));
  }
  return true;
}

}  // namespace sorn
