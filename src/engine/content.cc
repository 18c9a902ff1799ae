#include "engine/content.h"

#include <algorithm>

namespace sorn {
namespace {

// Fills `n` bytes at `out` from `offset`. The buffer is prepared as blanks,
// as the file reading rules ask: bytes a silent read error leaves unread
// stay blanks, bytes past the end become zero.
Status Fill(Source& source, uint64_t offset, char* out, size_t n, size_t* got = nullptr) {
  std::fill(out, out + n, ' ');
  size_t read = 0;
  Status s = source.ReadAt(offset, out, n, &read);
  if (got) *got = read;
  return s;
}

}  // namespace

Status ReadHead(Source& source, std::string* head, uint64_t* size, bool* whole) {
  Status s = source.Size(size);
  if (!s.ok()) return s;
  head->resize(static_cast<size_t>(std::min<uint64_t>(*size, kHeadBytes)));
  size_t got = 0;
  s = Fill(source, 0, head->data(), head->size(), &got);
  source.Release();
  if (whole) *whole = s.ok() && *size <= kHeadBytes && got == *size;
  return s;
}

Status ReadScanText(Source& source, std::string* raw, uint64_t* size) {
  Status s = source.Size(size);
  if (!s.ok()) return s;
  if (*size > kWholeFileLimit) {
    raw->resize(static_cast<size_t>(kWholeFileLimit) + 1);
    char* p = raw->data();
    s = Fill(source, 0, p, kSliceBytes);
    p[kSliceBytes] = kSliceJoin;
    if (s.ok()) s = Fill(source, *size - kSliceBytes, p + kSliceBytes + 1, kSliceBytes);
  } else {
    raw->resize(static_cast<size_t>(*size));
    s = Fill(source, 0, raw->data(), raw->size());
  }
  source.Release();
  if (!s.ok()) raw->clear();
  return s;
}

uint64_t ScanTextToFileOffset(uint64_t scan_position, uint64_t size) {
  if (size <= kWholeFileLimit || scan_position <= kSliceBytes) return scan_position;
  return size - kSliceBytes + (scan_position - kSliceBytes - 1);
}

}  // namespace sorn
