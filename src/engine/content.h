// The one place where what an analysis reads is composed from a source:
// the head (the first min(size, 2048) bytes, for the pattern test) and the
// ScanText (docs/identification.md, "The ScanText": the whole contents up to
// 10485760 bytes, else the first and the last 5242880 joined by "|", for the
// string test), each in one read-through of the source (Size, at most two
// reads, Release).
#ifndef SORN_ENGINE_CONTENT_H_
#define SORN_ENGINE_CONTENT_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sorn/source.h"

namespace sorn {

inline constexpr char kSliceJoin = '|';

// Reads the head. `*size` is the size the source gave; `*whole`, when
// given, says whether the head holds every byte of the contents.
Status ReadHead(Source& source, std::string* head, uint64_t* size, bool* whole = nullptr);

// Memory for the ScanText that the read fills directly: it keeps its room
// from one read to the next (only growing) and sets no byte beforehand, so
// that a read costs the copy from the source alone.
class ScanBuffer {
 public:
  ScanBuffer() = default;
  ~ScanBuffer() { Release(); }
  ScanBuffer(const ScanBuffer&) = delete;
  ScanBuffer& operator=(const ScanBuffer&) = delete;

  std::string_view view() const { return {data_, size_}; }
  bool empty() const { return size_ == 0; }
  void Clear() { size_ = 0; }
  void Assign(std::string_view bytes);
  // Room for `n` bytes, which the caller fills; the bytes held before are
  // lost. The buffer's size is then n.
  char* Prepare(size_t n);
  // Gives the memory back.
  void Release();

 private:
  char* data_ = nullptr;  // from platform::AllocateBuffer
  size_t capacity_ = 0;
  size_t size_ = 0;
};

// Reads the ScanText's bytes before upper-casing into `*raw` (empty after a
// failure). `*size` is the size the source gave. Bytes that the source
// could not read are blanks (0x20) and bytes past its end are zero, as the
// source's reads leave them.
Status ReadScanText(Source& source, ScanBuffer* raw, uint64_t* size);
// The same, into a string.
Status ReadScanText(Source& source, std::string* raw, uint64_t* size);

// The same bytes as ReadScanText reads, handed to `take` in consecutive
// pieces: each holds up to `piece` bytes that follow the ones before it,
// after the last `overlap` bytes of the piece before (so that every run of
// up to overlap + 1 bytes of the ScanText lies whole in some piece). The
// pieces are read into `room`, which needs only piece + overlap bytes.
// Stops early, without reading the rest, when `take` returns false. `*size`
// is the size the source gave; a failed read ends the pieces with its
// status.
Status ReadScanTextInPieces(Source& source, ScanBuffer* room, size_t piece, size_t overlap,
                            uint64_t* size, const std::function<bool(std::string_view)>& take);

// The offset in the contents of position `scan_position` of the ScanText of
// contents of `size` bytes: the same for whole contents; past the "|" join
// of sliced ones, counted from the start of the trailing slice.
uint64_t ScanTextToFileOffset(uint64_t scan_position, uint64_t size);

}  // namespace sorn

#endif  // SORN_ENGINE_CONTENT_H_
