// The data-parallel filter's parts that its kernels share: a live needle
// as a candidate of a bucket, and the check of the positions that a kernel
// lets through.
#ifndef SORN_ENGINE_SEARCH_MASK_FILTER_H_
#define SORN_ENGINE_SEARCH_MASK_FILTER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "pack/bytes.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define SORN_X86_KERNELS 1
#elif defined(__wasm_simd128__)
#define SORN_WASM_KERNELS 1
#endif

namespace sorn {

// A live needle in a bucket of the data-parallel filter.
struct MaskCandidate {
  uint32_t id;
  uint32_t offset;  // of the fingerprint in the needle
  uint32_t length;
  uint32_t print;  // the fingerprint's first four bytes (or fewer), upper-cased
  uint32_t print_mask;
  bool short_print;  // the needle ends before the fingerprint would
};

// Checks the positions that the data-parallel filter lets through: the
// long fingerprints by a look-up of the four bytes there, the short ones
// (of needles under four bytes) in turn.
class MaskChecker {
 public:
  struct Plan {
    const uint32_t* bucket_start;
    const uint32_t* slots;  // print table: first candidate + 1, or 0
    uint32_t slot_mask;
    uint32_t shift;
    uint32_t longs;
    uint8_t long_buckets;
  };

  MaskChecker(ByteView raw, const std::string* needles, const std::array<uint8_t, 256>& upper,
              const Plan& plan, const MaskCandidate* candidates, uint8_t* marks, size_t left,
              size_t per_byte, size_t slack, size_t spent)
      : text_(reinterpret_cast<const uint8_t*>(raw.data())),
        n_(raw.size()),
        needles_(needles),
        upper_(upper.data()),
        plan_(plan),
        candidates_(candidates),
        marks_(marks),
        left_(left),
        per_byte_(per_byte),
        slack_(slack),
        spent_(spent) {}

  const uint8_t* text() const { return text_; }
  size_t size() const { return n_; }
  size_t left() const { return left_; }
  size_t spent() const { return spent_; }
  bool over_budget() const { return over_; }

  // Position p may start the fingerprints of the buckets in `buckets`;
  // false once the scan is to stop (everything found, or the budget spent).
  bool Check(size_t p, uint32_t buckets) {
    const MaskCandidate* const all = candidates_;
    uint32_t window = 0;
    for (size_t j = 0; j < 4 && p + j < n_; ++j)
      window |= uint32_t{upper_[text_[p + j]]} << (8 * j);
    ++spent_;  // the position itself
    if ((buckets & plan_.long_buckets) != 0 && p + 4 <= n_) {
      uint32_t h = (window * 0x9E3779B1u) >> plan_.shift;
      for (uint32_t slot; (slot = plan_.slots[h]) != 0; h = (h + 1) & plan_.slot_mask) {
        if (all[slot - 1].print != window) continue;
        for (uint32_t k = slot - 1; k < plan_.longs && all[k].print == window; ++k) {
          if (!Verify(all[k], p)) return false;
        }
        break;
      }
    }
    if ((buckets & ~plan_.long_buckets) != 0) {
      for (uint32_t k = plan_.longs, end = plan_.bucket_start[8]; k < end; ++k) {
        const MaskCandidate& e = all[k];
        if ((window & e.print_mask) == e.print && !Verify(e, p)) return false;
      }
    }
    return spent_ <= per_byte_ * p + slack_ || Stop(true);
  }

 private:
  bool Verify(const MaskCandidate& e, size_t p) {
    if (marks_[e.id] != 0 || p < e.offset) return true;
    const size_t start = p - e.offset;
    if (e.length > n_ - start) return true;
    const std::string& needle = needles_[e.id];
    size_t j = 0;
    while (j < e.length && upper_[text_[start + j]] == static_cast<uint8_t>(needle[j])) ++j;
    spent_ += j + 1;
    if (j < e.length) return true;
    marks_[e.id] = 1;
    return --left_ != 0 || Stop(false);
  }

  bool Stop(bool over) {
    over_ = over;
    return false;
  }

  const uint8_t* text_;
  size_t n_;
  const std::string* needles_;
  const uint8_t* upper_;
  Plan plan_;
  const MaskCandidate* candidates_;
  uint8_t* marks_;
  size_t left_;
  size_t per_byte_;
  size_t slack_;
  size_t spent_;
  bool over_ = false;
};

#ifdef SORN_X86_KERNELS
// The kernels (kernels_x86.cc): each passes every position of the check's
// text whose bytes its tables admit to check->Check, until that says stop.
// SSSE3 and AVX2 look bytes up by their low and high nibbles (`low[k]`,
// `high[k]` for fingerprint byte k), AVX-512 by their low seven bits.
void MaskScanSsse3(const uint8_t (*low)[16], const uint8_t (*high)[16], MaskChecker* check);
void MaskScanAvx2(const uint8_t (*low)[16], const uint8_t (*high)[16], MaskChecker* check);
void MaskScanAvx512(const uint8_t (*seven)[128], MaskChecker* check);
#elif defined(SORN_WASM_KERNELS)
// The SSSE3 kernel's steps in WebAssembly's SIMD (kernels_wasm.cc).
void MaskScanSimd128(const uint8_t (*low)[16], const uint8_t (*high)[16], MaskChecker* check);
#endif

}  // namespace sorn

#endif  // SORN_ENGINE_SEARCH_MASK_FILTER_H_
