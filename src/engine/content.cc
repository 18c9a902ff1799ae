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

uint64_t ScanTextToFileOffset(uint64_t scan_position, uint64_t size) {
  if (size <= kWholeFileLimit || scan_position <= kSliceBytes) return scan_position;
  return size - kSliceBytes + (scan_position - kSliceBytes - 1);
}

}  // namespace sorn
