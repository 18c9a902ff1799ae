/*
 * Replays a definition's scoring one record at a time and keeps the evidence for each step.
 * Explain runs the pattern walk first, because the string walk starts from the subtotal left in
 * the shared Explanation. Each walk stops at its first failing record and sets the score to zero,
 * but the records already listed stay. ScanTextToFileOffset then turns a found text position into
 * a place in the file.
 */
#include "engine/explain.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace sorn {
namespace {

// Where `needle` first stands in `hay`, or npos. An empty needle stands at 0.
size_t FindFirst(ByteView hay, ByteView needle) {
  if (needle.size() > hay.size()) return ByteView::npos;
  if (needle.empty()) return 0;
  if (needle.size() == 1) return hay.find(needle[0]);
  const std::boyer_moore_searcher searcher(needle.begin(), needle.end());
  const auto it = std::search(hay.begin(), hay.end(), searcher);
  return it == hay.end() ? ByteView::npos : static_cast<size_t>(it - hay.begin());
}

void ExplainPatterns(ByteView block, ByteView head, Explanation* out) {
  int32_t points = 0;
  size_t cursor = 0;
  while (cursor + 2 <= block.size()) {
    PatternReason r;
    r.offset = ReadLE16(block, cursor);
    r.length = ReadLE16(block, cursor + 2);
    if (r.offset < 0 || r.length < 0) {
      out->patterns.push_back(std::move(r));
      out->rejected = true;
      out->pattern_points = 0;
      return;
    }
    const ByteView pattern = SubRange(block, cursor + 4, static_cast<uint64_t>(r.length));
    // Advances by the declared length, not by the bytes obtained: a record that declares 6 bytes
    // with 2 left puts the cursor past the block and ends the walk.
    cursor += 4 + static_cast<size_t>(r.length);
    r.bytes.assign(pattern);
    if (!pattern.empty()) {
      const size_t end = static_cast<size_t>(r.offset) + static_cast<size_t>(r.length);
      // The declared length sets how far the head must reach, even for a cut record: offset 10
      // with length 4 needs a head of 14 bytes. The bound is tested first, so memcmp stays inside
      // the head.
      r.held = end <= head.size() &&
               std::memcmp(pattern.data(), head.data() + r.offset, pattern.size()) == 0;
      if (!r.held) {
        out->patterns.push_back(std::move(r));
        out->pattern_points = 0;
        return;
      }
      const int32_t before = points;
      points =
          AddPoints(points, pattern.size(), r.offset == 0 ? kStartPatternPoints : kPatternPoints);
      // Unsigned subtraction keeps the difference defined even where a signed one would overflow.
      r.points =
          static_cast<int32_t>(static_cast<uint32_t>(points) - static_cast<uint32_t>(before));
    } else {
      r.held = true;  // a size-0 pattern holds and adds nothing
    }
    out->patterns.push_back(std::move(r));
  }
  out->pattern_points = points;
}

void ExplainStrings(ByteView block, ScanText* scan, Explanation* out) {
  int32_t points = out->pattern_points;
  size_t cursor = 0;
  while (cursor + 2 <= block.size()) {
    StringReason r;
    const int32_t length = ReadLE32(block, cursor);
    if (length < 0) {
      out->rejected = true;
      out->points = 0;
      return;
    }
    const ByteView needle = SubRange(block, cursor + 4, static_cast<uint64_t>(length));
    cursor += 4 + static_cast<size_t>(length);
    r.bytes.assign(needle);
    if (!scan->Ensure()) {
      out->strings.push_back(std::move(r));
      out->load_failed = true;
      out->points = 0;
      return;
    }
    const ByteView text = scan->text();
    // An empty text fails even an empty needle, which FindFirst would otherwise place at 0.
    const size_t at = text.empty() ? ByteView::npos : FindFirst(text, needle);
    if (at == ByteView::npos) {
      out->strings.push_back(std::move(r));
      out->points = 0;
      return;
    }
    r.found = true;
    r.scan_position = at;
    const int32_t before = points;
    points = AddPoints(points, needle.size(), kStringPoints);
    r.points = static_cast<int32_t>(static_cast<uint32_t>(points) - static_cast<uint32_t>(before));
    out->strings.push_back(std::move(r));
  }
  out->points = points;
}

}  // namespace

Explanation Explain(const Definition& def, ByteView head, ScanText* scan) {
  Explanation out;
  ExplainPatterns(def.patterns, head, &out);
  out.points = out.pattern_points;
  // Patterns that are all size 0 leave zero points, so the strings are not tried and the ScanText
  // is not loaded.
  if (out.pattern_points > 0) ExplainStrings(def.strings, scan, &out);
  return out;
}

uint64_t ScanTextToFileOffset(uint64_t scan_position, uint64_t file_size) {
  if (file_size <= static_cast<uint64_t>(kWholeFileLimit)) return scan_position;
  if (scan_position <= static_cast<uint64_t>(kSliceBytes)) return scan_position;
  // One join byte follows the leading slice, so position kSliceBytes + 1 maps to file_size -
  // kSliceBytes, the first byte of the trailing slice.
  return file_size - kSliceBytes + (scan_position - kSliceBytes - 1);
}

}  // namespace sorn
