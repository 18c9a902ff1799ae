// Positioned reads of a source through a few cached blocks, so that the
// directory readers' many small reads (an end record, a local header, one
// sector after another) cost a source of ranged reads few round trips: a
// file under one block is read once, whatever is asked of it.
#ifndef SORN_CONTAINER_BLOCK_READER_H_
#define SORN_CONTAINER_BLOCK_READER_H_

#include <array>
#include <cstdint>
#include <string>

#include "sorn/source.h"

namespace sorn::container {

class BlockReader {
 public:
  static constexpr uint64_t kBlockBytes = uint64_t{64} << 10;

  BlockReader(Source& source, uint64_t size) : source_(source), size_(size) {}

  uint64_t size() const { return size_; }

  // Up to `n` bytes at `offset`: fewer past the end, and only those before
  // a failed read.
  std::string Read(uint64_t offset, uint64_t n) {
    std::string out;
    if (offset >= size_) return out;
    n = std::min(n, size_ - offset);
    out.reserve(static_cast<size_t>(n));
    while (n > 0) {
      const std::string& block = Block(offset / kBlockBytes);
      const uint64_t in = offset % kBlockBytes;
      if (in >= block.size()) break;
      const uint64_t take = std::min<uint64_t>(n, block.size() - in);
      out.append(block, static_cast<size_t>(in), static_cast<size_t>(take));
      offset += take;
      n -= take;
      if (block.size() < kBlockBytes) break;  // the end, or a failed read
    }
    return out;
  }

 private:
  struct Slot {
    uint64_t index = UINT64_MAX;
    std::string bytes;
  };

  const std::string& Block(uint64_t index) {
    for (Slot& s : slots_) {
      if (s.index == index) return s.bytes;
    }
    Slot& s = slots_[next_];
    next_ = (next_ + 1) % slots_.size();
    s.index = index;
    const uint64_t at = index * kBlockBytes;
    s.bytes.assign(static_cast<size_t>(std::min(kBlockBytes, size_ - at)), '\0');
    size_t got = 0;
    if (!source_.ReadAt(at, s.bytes.data(), s.bytes.size(), &got).ok()) got = 0;
    s.bytes.resize(got);
    return s.bytes;
  }

  Source& source_;
  uint64_t size_;
  std::array<Slot, 4> slots_;
  size_t next_ = 0;
};

}  // namespace sorn::container

#endif  // SORN_CONTAINER_BLOCK_READER_H_
