/*
 * Finds a ZIP archive's central directory by searching back from the end of the source, hands its
 * entries one by one to a visitor, and reads the opening bytes of a member from its entry. The
 * walk corrects local offsets for bytes standing before the archive, so the prefix readers depend
 * on entries as the walk gives them. Damage or a bound met on the way is recorded in the result,
 * and the entries visited before it still count.
 */
#include "container/zip_directory.h"

#include <algorithm>
#include <string>

#include "pack/bytes.h"

namespace sorn::container {
namespace {

// Record signatures and fixed lengths (file format).
constexpr char kEndSig[] = "PK\x05\x06";
constexpr char kEnd64LocatorSig[] = "PK\x06\x07";
constexpr char kEnd64Sig[] = "PK\x06\x06";
constexpr char kEntrySig[] = "PK\x01\x02";
constexpr char kLocalSig[] = "PK\x03\x04";
constexpr size_t kEndBytes = 22;
constexpr size_t kEnd64LocatorBytes = 20;
constexpr size_t kEnd64Bytes = 56;
constexpr size_t kEntryBytes = 46;
constexpr size_t kLocalBytes = 30;
constexpr size_t kPiece = size_t{64} << 10;

uint16_t U16(ByteView s, size_t pos) { return static_cast<uint16_t>(ReadLE16(s, pos)); }
uint32_t U32(ByteView s, size_t pos) { return static_cast<uint32_t>(ReadLE32(s, pos)); }
uint64_t U64(ByteView s, size_t pos) {
  return static_cast<uint64_t>(U32(s, pos)) | static_cast<uint64_t>(U32(s, pos + 4)) << 32;
}
bool SigAt(ByteView s, size_t pos, const char* sig) {
  return Holds(s, pos, 4) && s.compare(pos, 4, sig, 4) == 0;
}

// A ZIP64 extra field (tag 1) holds, in this order, the fields whose
// 32-bit slot is all ones.
void ApplyZip64Extra(ByteView extra, ZipEntry* e, bool size_full, bool csize_full, bool off_full) {
  // Fields whose slot is not full take no bytes: with size and offset full but not the compressed
  // size, size is at 0 and offset at 8.
  for (size_t p = 0; Holds(extra, p, 4);) {
    const uint16_t tag = U16(extra, p);
    const uint16_t len = U16(extra, p + 2);
    const ByteView body = SubRange(extra, p + 4, len);
    p += 4 + size_t{len};
    if (tag != 1) continue;
    size_t q = 0;
    if (size_full) e->size = U64(body, q), q += 8;
    if (csize_full) e->compressed = U64(body, q), q += 8;
    if (off_full) e->local_offset = U64(body, q);
    return;
  }
}

}  // namespace

ZipDirectory WalkZipDirectory(BlockReader& in, const std::function<bool(const ZipEntry&)>& visit) {
  ZipDirectory d;
  const uint64_t size = in.size();
  if (size < kEndBytes) return d;
  const uint64_t tail_start = size - std::min(size, kZipEndSearchBytes);
  const std::string tail = in.Read(tail_start, size - tail_start);
  // The last end record whose comment reaches no further than the end.
  size_t end = std::string::npos;
  const ByteView t(tail);
  // Searches backwards, since a comment may itself hold the signature. In a 100-byte tail, a
  // record at 70 may claim a comment of at most 8 bytes (70 + 22 + 8). The break at 0 keeps --p
  // from wrapping round.
  for (size_t p = t.size() >= kEndBytes ? t.size() - kEndBytes : std::string::npos;
       p != std::string::npos && (p = t.rfind(ByteView(kEndSig, 4), p)) != std::string::npos; --p) {
    if (p + kEndBytes + U16(t, p + 20) <= t.size()) {
      end = p;
      break;
    }
    if (p == 0) break;
  }
  if (end == std::string::npos) return d;
  const uint64_t end_at = tail_start + end;
  uint64_t entries = U16(tail, end + 10);
  uint64_t dir_size = U32(tail, end + 12);
  uint64_t dir_offset = U32(tail, end + 16);
  uint64_t dir_end = end_at;  // the directory ends where the end records begin
  // A field of all ones defers to the ZIP64 record; when none is found, the values stand as read.
  if (entries == 0xFFFF || dir_size == 0xFFFFFFFF || dir_offset == 0xFFFFFFFF) {
    if (end_at >= kEnd64LocatorBytes) {
      const std::string loc = in.Read(end_at - kEnd64LocatorBytes, kEnd64LocatorBytes);
      if (SigAt(loc, 0, kEnd64LocatorSig)) {
        // The locator's offset is as written; with a prefix the record
        // stands just before the locator instead.
        const uint64_t declared64 = U64(loc, 8);
        const uint64_t before = end_at - kEnd64LocatorBytes;
        // With fewer than 56 bytes before the locator, the second try lands on the locator itself,
        // whose signature does not match.
        for (uint64_t at : {declared64, before >= kEnd64Bytes ? before - kEnd64Bytes : before}) {
          const std::string r64 = in.Read(at, kEnd64Bytes);
          if (SigAt(r64, 0, kEnd64Sig)) {
            d.zip64 = true;
            entries = U64(r64, 32);
            dir_size = U64(r64, 40);
            dir_offset = U64(r64, 48);
            dir_end = at;
            break;
          }
        }
      }
    }
  }
  // Keeps the unsigned subtraction below from wrapping.
  if (dir_size > dir_end) return d;
  // Where the directory truly stands; the difference from where the end
  // record says it stands is the prefix.
  const uint64_t dir_at = dir_end - dir_size;
  // A directory written as at 5000 but standing at 6000 gives a shift of 1000; offsets already
  // counted from the source's start give 0.
  const uint64_t shift = dir_at >= dir_offset ? dir_at - dir_offset : 0;
  d.found = true;
  d.start = shift;
  d.declared = entries;

  std::string piece;
  uint64_t piece_at = dir_at;  // source offset of piece[0]
  uint64_t at = dir_at;
  // May replace the piece, so views into it from before a call must not be used after it. A record
  // can be longer than kPiece, hence the larger of the two lengths.
  auto ensure = [&](uint64_t n) -> bool {  // bytes [at, at + n) in the piece
    if (at + n > dir_end) return false;
    if (at >= piece_at && at + n <= piece_at + piece.size()) return true;
    piece_at = at;
    piece = in.Read(at, std::max<uint64_t>(n, kPiece));
    return piece.size() >= n;
  };
  while (d.seen < entries) {
    if (d.seen >= kZipMaxEntries || at - dir_at >= kZipMaxDirectoryBytes) {
      d.capped = true;
      break;
    }
    if (!ensure(kEntryBytes) || !SigAt(piece, static_cast<size_t>(at - piece_at), kEntrySig)) {
      d.damaged = true;
      break;
    }
    const ByteView fixed = ByteView(piece).substr(static_cast<size_t>(at - piece_at), kEntryBytes);
    const uint16_t name_len = U16(fixed, 28);
    const uint16_t extra_len = U16(fixed, 30);
    const uint16_t comment_len = U16(fixed, 32);
    const uint64_t whole = kEntryBytes + uint64_t{name_len} + extra_len + comment_len;
    if (!ensure(whole)) {
      d.damaged = true;
      break;
    }
    // Cut anew, because the second ensure may have moved the piece under the fixed part.
    const ByteView rec =
        ByteView(piece).substr(static_cast<size_t>(at - piece_at), static_cast<size_t>(whole));
    ZipEntry e;
    e.flags = U16(rec, 8);
    e.method = U16(rec, 10);
    e.compressed = U32(rec, 20);
    e.size = U32(rec, 24);
    e.local_offset = U32(rec, 42);
    ApplyZip64Extra(rec.substr(kEntryBytes + name_len, extra_len), &e, e.size == 0xFFFFFFFF,
                    e.compressed == 0xFFFFFFFF, e.local_offset == 0xFFFFFFFF);
    // Added only now, as the ZIP64 field may have replaced the offset.
    e.local_offset += shift;
    // Only the name kept is shortened; the step to the next record uses the full length.
    e.name = rec.substr(kEntryBytes, std::min<size_t>(name_len, kZipMaxName));
    ++d.seen;
    at += whole;
    if (!visit(e)) break;
  }
  return d;
}

std::string ReadStoredPrefix(BlockReader& in, const ZipEntry& entry, size_t n) {
  if (entry.method != 0 || (entry.flags & 1) != 0) return std::string();
  const std::string local = in.Read(entry.local_offset, kLocalBytes);
  if (!SigAt(local, 0, kLocalSig)) return std::string();
  // The lengths come from the local header, whose extra field may differ from the directory's.
  const uint64_t data = entry.local_offset + kLocalBytes + U16(local, 26) + U16(local, 28);
  return in.Read(data, std::min<uint64_t>(n, entry.size));
}

std::string ReadMemberPrefix(BlockReader& in, const ZipEntry& entry, size_t n) {
  if (entry.method == 0) return ReadStoredPrefix(in, entry, n);
  if (entry.method != 8 || (entry.flags & 1) != 0) return std::string();
  n = std::min(n, kInflateMaxOutput);
  const std::string local = in.Read(entry.local_offset, kLocalBytes);
  if (!SigAt(local, 0, kLocalSig)) return std::string();
  const uint64_t data = entry.local_offset + kLocalBytes + U16(local, 26) + U16(local, 28);
  // Deflate can grow data slightly and dynamic blocks send their code lengths first, so input is
  // allowed beyond n: for 256 bytes of output, up to 1536.
  const std::string packed =
      in.Read(data, std::min<uint64_t>(entry.compressed, 2 * uint64_t{n} + 1024));
  // Output written before bad or missing data is still returned.
  return InflatePrefix(packed, n).out;
}

}  // namespace sorn::container
