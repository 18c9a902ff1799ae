#include "engine/search/mask_filter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/search/needle_search.h"

namespace sorn {

// --- the data-parallel filter -----------------------------------------------------
//
// Each live needle has a fingerprint, four of its bytes (or all of a
// shorter one), and a bucket (one of eight). For each fingerprint byte k
// the scan holds two 16-entry tables: the buckets whose fingerprints admit a
// given low nibble at k, and those that admit a given high nibble. A text
// position p may start a fingerprint of bucket b only when, for every k, the
// bytes at p + k pass both tables for b: a byte shuffle looks up 16 or 32
// positions at once. Positions that pass are checked against the bucket's
// needles.

void NeedleSearch::MakeMasks(Scratch* s) const {
  // The tables hold 128 entries by a byte's low seven bits on AVX-512,
  // else 16 by its low and 16 by its high nibble.
  const bool wide = kernel_ == SearchKernel::kAvx512;
  constexpr size_t width = 4;
  const std::vector<uint16_t>& offsets = mask_offset_;
  std::vector<Scratch::Candidate>& c = s->candidates_;
  c.clear();
  for (const int32_t id : s->live_) {
    const std::string& n = needles_[static_cast<size_t>(id)];
    Scratch::Candidate e{static_cast<uint32_t>(id),
                         offsets[static_cast<size_t>(id)],
                         static_cast<uint32_t>(n.size()),
                         0,
                         0,
                         0};
    const size_t bytes = std::min<size_t>(4, n.size() - e.offset);
    std::memcpy(&e.print, n.data() + e.offset, bytes);
    std::memset(&e.print_mask, 0xFF, bytes);
    e.short_print = n.size() - e.offset < width;
    c.push_back(e);
  }
  // Needles shorter than a fingerprint admit everything past their end;
  // they share a bucket of their own so as not to weaken the others. The
  // rest go to buckets in order of their fingerprints, so that fingerprints
  // alike share a bucket and its tables admit few bytes.
  auto key = [](const Scratch::Candidate& e) {
    return std::pair(e.short_print, __builtin_bswap32(e.print));
  };
  std::sort(c.begin(), c.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  const size_t shorts = static_cast<size_t>(
      std::count_if(c.begin(), c.end(), [](const auto& e) { return e.short_print; }));
  const size_t longs = c.size() - shorts;
  const size_t long_buckets = longs == 0 ? 0 : (shorts > 0 ? 7 : 8);
  std::vector<uint8_t> bucket(c.size());
  for (size_t k = 0; k < c.size(); ++k) {
    bucket[k] = static_cast<uint8_t>(k < longs ? k * long_buckets / longs : 7);
  }
  // The long fingerprints by their first four bytes, for the check of a
  // position: equal ones lie together, and the table holds the first of
  // each.
  size_t slots = 64;
  while (slots < 4 * longs) slots *= 2;
  s->print_slots_.assign(slots, 0);
  s->print_shift_ = static_cast<uint32_t>(32 - std::countr_zero(slots));
  s->longs_ = static_cast<uint32_t>(longs);
  for (size_t k = 0; k < longs; ++k) {
    if (k > 0 && c[k].print == c[k - 1].print) continue;
    uint32_t h = (c[k].print * 0x9E3779B1u) >> s->print_shift_;
    while (s->print_slots_[h] != 0) h = (h + 1) & static_cast<uint32_t>(slots - 1);
    s->print_slots_[h] = static_cast<uint32_t>(k + 1);
  }
  s->long_buckets_ = static_cast<uint8_t>((1u << long_buckets) - 1);
  uint32_t* const start = s->bucket_start_;
  std::fill(start, start + 9, 0);
  for (size_t k = 0; k < c.size(); ++k) ++start[bucket[k] + 1];
  for (int b = 1; b < 9; ++b) start[b] += start[b - 1];
  // The tables: for each fingerprint byte, the buckets that admit a raw
  // byte (by its low seven bits), or its low and its high nibble.
  if (wide) {
    std::memset(s->seven_, 0, sizeof s->seven_);
  } else {
    std::memset(s->low_, 0, sizeof s->low_);
    std::memset(s->high_, 0, sizeof s->high_);
  }
  for (size_t k = 0; k < c.size(); ++k) {
    const Scratch::Candidate& e = c[k];
    const std::string& n = needles_[e.id];
    const auto bit = static_cast<uint8_t>(1u << bucket[k]);
    for (size_t j = 0; j < width; ++j) {
      const bool in_print = e.offset + j < n.size();
      const auto b = in_print ? static_cast<uint8_t>(n[e.offset + j]) : uint8_t{0};
      if (wide) {
        if (!in_print) {
          for (uint8_t& entry : s->seven_[j]) entry |= bit;
        } else {
          for (uint32_t f = form_start_[b]; f < form_start_[b + 1]; ++f) {
            s->seven_[j][forms_[f] & 127] |= bit;
          }
        }
      } else {
        const uint16_t lows = in_print ? low_nibbles_[b] : 0xFFFF;
        const uint16_t highs = in_print ? high_nibbles_[b] : 0xFFFF;
        for (int v = 0; v < 16; ++v) {
          if ((lows >> v) & 1) s->low_[j][v] |= bit;
          if ((highs >> v) & 1) s->high_[j][v] |= bit;
        }
      }
    }
  }
}

bool NeedleSearch::MaskScan(ByteView raw, Scratch* s, size_t* left, Budget* budget) const {
  MakeMasks(s);
  const MaskChecker::Plan plan{s->bucket_start_,
                               s->print_slots_.data(),
                               static_cast<uint32_t>(s->print_slots_.size() - 1),
                               s->print_shift_,
                               s->longs_,
                               s->long_buckets_};
  MaskChecker check(raw, needles_.data(), upper_, plan, s->candidates_.data(), s->marks_.data(),
                    *left, budget->per_byte, budget->slack, budget->spent);
#ifdef SORN_X86_KERNELS
  if (kernel_ == SearchKernel::kAvx512) {
    MaskScanAvx512(s->seven_, &check);
  } else if (kernel_ == SearchKernel::kAvx2) {
    MaskScanAvx2(s->low_, s->high_, &check);
  } else {
    MaskScanSsse3(s->low_, s->high_, &check);
  }
#elif defined(SORN_WASM_KERNELS)
  MaskScanSimd128(s->low_, s->high_, &check);
#endif
  *left = check.left();
  budget->spent = check.spent();
  return !check.over_budget();
}

}  // namespace sorn
