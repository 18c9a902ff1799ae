#include "engine/content.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace sorn {
namespace {

// Fills `n` bytes at `out` from `offset`; `*got` is the count that came
// from the contents.
Status Fill(Source& source, uint64_t offset, char* out, size_t n, size_t* got = nullptr) {
  size_t read = 0;
  Status s = source.ReadAt(offset, out, n, &read);
  if (got) *got = read;
  return s;
}

// The ScanText of `source` into the room that `prepare(n)` gives.
template <class Prepare>
Status Compose(Source& source, uint64_t* size, Prepare prepare) {
  Status s = source.Size(size);
  if (!s.ok()) return s;
  if (*size > kWholeFileLimit) {
    char* p = prepare(static_cast<size_t>(kWholeFileLimit) + 1);
    s = Fill(source, 0, p, kSliceBytes);
    p[kSliceBytes] = kSliceJoin;
    if (s.ok()) s = Fill(source, *size - kSliceBytes, p + kSliceBytes + 1, kSliceBytes);
  } else {
    s = Fill(source, 0, prepare(static_cast<size_t>(*size)), static_cast<size_t>(*size));
  }
  source.Release();
  return s;
}

}  // namespace

Status ReadHead(Source& source, std::string* head, uint64_t* size, bool* whole) {
  Status s = source.Size(size);
  if (!s.ok()) return s;
  head->assign(static_cast<size_t>(std::min<uint64_t>(*size, kHeadBytes)), ' ');
  size_t got = 0;
  s = Fill(source, 0, head->data(), head->size(), &got);
  source.Release();
  if (whole) *whole = s.ok() && *size <= kHeadBytes && got == *size;
  return s;
}

void ScanBuffer::Assign(std::string_view bytes) {
  if (!bytes.empty()) std::memcpy(Prepare(bytes.size()), bytes.data(), bytes.size());
  size_ = bytes.size();
}

char* ScanBuffer::Prepare(size_t n) {
  if (n > capacity_) {
    // Beyond a mebibyte the room goes straight to the largest ScanText:
    // growing by steps would give the memory back and touch new pages for
    // every larger file (pages never written cost nothing).
    constexpr size_t kLargest = static_cast<size_t>(kWholeFileLimit) + 1;
    const size_t room = n > (size_t{1} << 20) ? std::max(n, kLargest) : std::max(n, 2 * capacity_);
    Release();  // the old memory goes before the new is taken
    data_ = platform::AllocateBuffer(room);
    capacity_ = room;
  }
  size_ = n;
  return data_;
}

void ScanBuffer::Release() {
  if (data_) platform::FreeBuffer(data_, capacity_);
  data_ = nullptr;
  capacity_ = size_ = 0;
}

Status ReadScanText(Source& source, ScanBuffer* raw, uint64_t* size) {
  Status s = Compose(source, size, [raw](size_t n) { return raw->Prepare(n); });
  if (!s.ok()) raw->Clear();
  return s;
}

Status ReadScanText(Source& source, std::string* raw, uint64_t* size) {
  Status s = Compose(source, size, [raw](size_t n) {
    raw->assign(n, ' ');
    return raw->data();
  });
  if (!s.ok()) raw->clear();
  return s;
}

Status ReadScanTextInPieces(Source& source, ScanBuffer* room, size_t piece, size_t overlap,
                            uint64_t* size, const std::function<bool(std::string_view)>& take) {
  Status s = source.Size(size);
  if (!s.ok()) return s;
  const bool sliced = *size > kWholeFileLimit;
  const uint64_t text_size = sliced ? kWholeFileLimit + 1 : *size;
  char* const buffer = room->Prepare(overlap + piece);
  size_t held = 0;  // bytes of the piece before, at the start of the buffer
  for (uint64_t at = 0; at < text_size && s.ok();) {
    const auto n = static_cast<size_t>(std::min<uint64_t>(piece, text_size - at));
    // ScanText positions [at, at + n): the file's own, or across the join
    // of its two slices.
    char* out = buffer + held;
    for (uint64_t p = at, end = at + n; p < end && s.ok();) {
      size_t run;
      if (!sliced || p < kSliceBytes) {
        run = static_cast<size_t>(std::min<uint64_t>(end, sliced ? kSliceBytes : end) - p);
        s = Fill(source, p, out, run);
      } else if (p == kSliceBytes) {
        run = 1;
        *out = kSliceJoin;
      } else {
        run = static_cast<size_t>(end - p);
        s = Fill(source, ScanTextToFileOffset(p, *size), out, run);
      }
      out += run;
      p += run;
    }
    if (!s.ok()) break;
    at += n;
    if (!take(std::string_view(buffer, held + n))) break;
    const size_t keep = std::min(overlap, held + n);
    std::memmove(buffer, buffer + held + n - keep, keep);
    held = keep;
  }
  source.Release();
  return s;
}

uint64_t ScanTextToFileOffset(uint64_t scan_position, uint64_t size) {
  if (size <= kWholeFileLimit || scan_position <= kSliceBytes) return scan_position;
  return size - kSliceBytes + (scan_position - kSliceBytes - 1);
}

}  // namespace sorn
