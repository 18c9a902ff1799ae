#include "container/cfb_directory.h"

#include <algorithm>
#include <cstring>

#include "pack/bytes.h"

namespace sorn::container {
namespace {

// Header fields and special sector numbers (file format).
constexpr size_t kHeaderBytes = 512;
constexpr size_t kSectorShiftAt = 0x1E;
constexpr size_t kFirstDirectoryAt = 0x30;
constexpr size_t kFirstDifatAt = 0x44;
constexpr size_t kHeaderDifatAt = 0x4C;
constexpr uint32_t kHeaderDifatCount = 109;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kMaxRegular = 0xFFFFFFFA;
constexpr size_t kEntryBytes = 128;
constexpr uint32_t kNoStream = 0xFFFFFFFF;

uint32_t U32(ByteView s, size_t pos) { return static_cast<uint32_t>(ReadLE32(s, pos)); }

class Reader {
 public:
  Reader(BlockReader& in, std::string header)
      : in_(in), size_(in.size()), header_(std::move(header)) {
    const uint16_t shift = static_cast<uint16_t>(ReadLE16(header_, kSectorShiftAt));
    shift_ = shift == 12 ? 12 : 9;  // version 4 or 3; anything else is read as 3
    sector_ = size_t{1} << shift_;
  }
  size_t sector_bytes() const { return sector_; }

  // Sector `n`'s bytes; empty when it lies past the end.
  std::string Sector(uint32_t n) {
    const uint64_t at = (uint64_t{n} + 1) << shift_;
    if (n > kMaxRegular || at >= size_) return std::string();
    std::string s = in_.Read(at, sector_);
    if (s.size() < sector_) return std::string();
    return s;
  }

  // The allocation table's entry for sector `n`: the next in its chain.
  uint32_t Next(uint32_t n) {
    const uint32_t per = static_cast<uint32_t>(sector_ / 4);
    const uint32_t table = FatSector(n / per);
    if (table != table_at_) {
      table_ = Sector(table);
      table_at_ = table;
    }
    if (table_.empty()) return kEndOfChain;
    return U32(table_, size_t{n % per} * 4);
  }

 private:
  // Which sector holds the allocation table's `index`-th sector: the first
  // 109 from the header, the others through the chain of DIFAT sectors.
  uint32_t FatSector(uint32_t index) {
    if (index < kHeaderDifatCount) return U32(header_, kHeaderDifatAt + size_t{index} * 4);
    const uint32_t per = static_cast<uint32_t>(sector_ / 4) - 1;  // the last is the link
    uint32_t rest = index - kHeaderDifatCount;
    uint32_t difat = U32(header_, kFirstDifatAt);
    for (uint32_t steps = 0; rest >= per; ++steps) {
      if (steps > kCfbMaxDirectorySectors) return kEndOfChain;
      const std::string s = Sector(difat);
      if (s.empty()) return kEndOfChain;
      difat = U32(s, size_t{per} * 4);
      rest -= per;
    }
    const std::string s = Sector(difat);
    return s.empty() ? kEndOfChain : U32(s, size_t{rest} * 4);
  }

  BlockReader& in_;
  uint64_t size_;
  std::string header_;
  int shift_ = 9;
  size_t sector_ = 512;
  uint32_t table_at_ = kEndOfChain;
  std::string table_;
};

std::string AsciiName(ByteView entry) {
  const size_t len = std::min<size_t>(static_cast<uint16_t>(ReadLE16(entry, 64)), 64);
  std::string name;
  for (size_t i = 0; i + 1 < len; i += 2) {
    const uint16_t c = static_cast<uint16_t>(ReadLE16(entry, i));
    if (c == 0) break;
    name += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return name;
}

}  // namespace

CfbDirectory ReadCfbDirectory(BlockReader& in) {
  CfbDirectory d;
  std::string header = in.Read(0, kHeaderBytes);
  if (header.size() < kHeaderBytes || std::memcmp(header.data(), kCfbSignature, 8) != 0) return d;
  const uint32_t first = U32(header, kFirstDirectoryAt);
  Reader reader(in, std::move(header));
  std::string entries;  // the directory's entries, kCfbMaxEntries at most
  uint32_t sectors = 0;
  for (uint32_t s = first; s <= kMaxRegular; s = reader.Next(s)) {
    if (++sectors > kCfbMaxDirectorySectors || entries.size() / kEntryBytes >= kCfbMaxEntries) {
      d.capped = true;
      break;
    }
    const std::string bytes = reader.Sector(s);
    if (bytes.empty()) {
      d.damaged = true;
      break;
    }
    entries += bytes;
  }
  d.entries = static_cast<uint32_t>(entries.size() / kEntryBytes);
  if (d.entries == 0 || ByteAt(entries, 66) != 5) return d;  // entry 0 is the root
  d.found = true;
  const ByteView all(entries);
  d.root_clsid = std::string(all.substr(80, 16));
  // The root's children: a binary tree through the left and right links,
  // each entry visited once.
  std::vector<bool> seen(d.entries, false);
  std::vector<uint32_t> todo = {U32(all, 76)};
  while (!todo.empty()) {
    const uint32_t i = todo.back();
    todo.pop_back();
    if (i == kNoStream) continue;
    if (i >= d.entries || seen[i]) {
      d.damaged = true;
      continue;
    }
    seen[i] = true;
    const ByteView e = all.substr(size_t{i} * kEntryBytes, kEntryBytes);
    if (ByteAt(e, 66) == 1 || ByteAt(e, 66) == 2) d.top.push_back(AsciiName(e));
    todo.push_back(U32(e, 68));
    todo.push_back(U32(e, 72));
  }
  return d;
}

}  // namespace sorn::container
