// The data-parallel filter's kernels for x86 processors: SSSE3 (16
// positions a step), AVX2 (32) and AVX-512 VBMI (64), each compiled for its
// instruction set and chosen at run time by what the processor offers.
#include "engine/search/mask_filter.h"

#ifdef SORN_X86_KERNELS

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace sorn {
namespace {

// How far ahead of its position a scan asks for the text: contents just
// read are in memory rather than in the caches, and the scan outruns what
// the processor fetches for it by itself.
constexpr size_t kPrefetch = 4096;

// 32 positions a step, eight buckets. (Helpers, not lambdas: the target
// applies to a function's own body only.)
#define SORN_AVX2 __attribute__((target("avx2"), always_inline)) inline

struct Avx2Tables {
  __m256i lo[4], hi[4];
};

SORN_AVX2 __m256i Avx2Step(const Avx2Tables& t, const uint8_t* q) {
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  __m256i r = _mm256_set1_epi8(-1);
  for (int k = 0; k < 4; ++k) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + k));
    const __m256i l = _mm256_shuffle_epi8(t.lo[k], _mm256_and_si256(v, nibble));
    const __m256i h =
        _mm256_shuffle_epi8(t.hi[k], _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    r = _mm256_and_si256(r, _mm256_and_si256(l, h));
  }
  return r;
}

SORN_AVX2 bool Avx2Report(__m256i r, size_t p, uint32_t valid, MaskChecker* check) {
  alignas(32) uint8_t lanes[32];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), r);
  uint32_t hits =
      ~static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(r, _mm256_setzero_si256())));
  for (hits &= valid; hits != 0; hits &= hits - 1) {
    const int j = std::countr_zero(hits);
    if (!check->Check(p + static_cast<size_t>(j), lanes[j])) return false;
  }
  return true;
}

}  // namespace

__attribute__((target("avx2"))) void MaskScanAvx2(const uint8_t (*low)[16],
                                                  const uint8_t (*high)[16], MaskChecker* check) {
  Avx2Tables t;
  for (int k = 0; k < 4; ++k) {
    t.lo[k] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(low[k])));
    t.hi[k] =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(high[k])));
  }
  const uint8_t* const text = check->text();
  const size_t n = check->size();
  size_t p = 0;
  for (; p + 32 + 3 <= n; p += 32) {
    _mm_prefetch(reinterpret_cast<const char*>(text + std::min(p + kPrefetch, n - 1)), _MM_HINT_T0);
    const __m256i r = Avx2Step(t, text + p);
    if (!_mm256_testz_si256(r, r) && !Avx2Report(r, p, ~0u, check)) return;
  }
  // The last positions, from a copy with zeros behind the text.
  for (; p < n; p += 32) {
    alignas(32) uint8_t tail[64] = {};
    std::memcpy(tail, text + p, std::min<size_t>(n - p, 35));
    const uint32_t valid = n - p >= 32 ? ~0u : (1u << (n - p)) - 1;
    if (!Avx2Report(Avx2Step(t, tail), p, valid, check)) return;
  }
}

namespace {

// 64 positions a step, eight buckets, each fingerprint byte looked up by
// its low seven bits in a table of 128 (VBMI's two-table permute): one
// look-up where the nibble tables take two and the nibbles' making.
#define SORN_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi"), always_inline)) inline

struct Avx512Tables {
  __m512i low[4], high[4];  // entries 0-63 and 64-127
};

SORN_AVX512 __m512i Avx512Step(const Avx512Tables& t, const uint8_t* q) {
  __m512i r = _mm512_permutex2var_epi8(t.low[0], _mm512_loadu_si512(q), t.high[0]);
  for (int k = 1; k < 4; ++k) {
    const __m512i v = _mm512_loadu_si512(q + k);
    r = _mm512_and_si512(r, _mm512_permutex2var_epi8(t.low[k], v, t.high[k]));
  }
  return r;
}

SORN_AVX512 bool Avx512Report(__m512i r, size_t p, uint64_t valid, MaskChecker* check) {
  alignas(64) uint8_t lanes[64];
  _mm512_store_si512(lanes, r);
  for (uint64_t hits = _mm512_test_epi8_mask(r, r) & valid; hits != 0; hits &= hits - 1) {
    const int j = std::countr_zero(hits);
    if (!check->Check(p + static_cast<size_t>(j), lanes[j])) return false;
  }
  return true;
}

}  // namespace

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void MaskScanAvx512(
    const uint8_t (*seven)[128], MaskChecker* check) {
  Avx512Tables t;
  for (int k = 0; k < 4; ++k) {
    t.low[k] = _mm512_loadu_si512(seven[k]);
    t.high[k] = _mm512_loadu_si512(seven[k] + 64);
  }
  const uint8_t* const text = check->text();
  const size_t n = check->size();
  size_t p = 0;
  for (; p + 64 + 3 <= n; p += 64) {
    _mm_prefetch(reinterpret_cast<const char*>(text + std::min(p + kPrefetch, n - 1)), _MM_HINT_T0);
    const __m512i r = Avx512Step(t, text + p);
    if (_mm512_test_epi8_mask(r, r) != 0 && !Avx512Report(r, p, ~uint64_t{0}, check)) return;
  }
  // The last positions, from a copy with zeros behind the text.
  for (; p < n; p += 64) {
    alignas(64) uint8_t tail[128] = {};
    std::memcpy(tail, text + p, std::min<size_t>(n - p, 67));
    const uint64_t valid = n - p >= 64 ? ~uint64_t{0} : (uint64_t{1} << (n - p)) - 1;
    if (!Avx512Report(Avx512Step(t, tail), p, valid, check)) return;
  }
}

namespace {

// 16 positions a step, eight buckets.
#define SORN_SSSE3 __attribute__((target("ssse3"), always_inline)) inline

struct Ssse3Tables {
  __m128i lo[4], hi[4];
};

SORN_SSSE3 __m128i Ssse3Step(const Ssse3Tables& t, const uint8_t* q) {
  const __m128i nibble = _mm_set1_epi8(0x0F);
  __m128i r = _mm_set1_epi8(-1);
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + k));
    const __m128i l = _mm_shuffle_epi8(t.lo[k], _mm_and_si128(v, nibble));
    const __m128i h = _mm_shuffle_epi8(t.hi[k], _mm_and_si128(_mm_srli_epi16(v, 4), nibble));
    r = _mm_and_si128(r, _mm_and_si128(l, h));
  }
  return r;
}

SORN_SSSE3 bool Ssse3Report(__m128i r, size_t p, uint32_t valid, MaskChecker* check) {
  alignas(16) uint8_t lanes[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), r);
  uint32_t hits =
      ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(r, _mm_setzero_si128()))) & 0xFFFF;
  for (hits &= valid; hits != 0; hits &= hits - 1) {
    const int j = std::countr_zero(hits);
    if (!check->Check(p + static_cast<size_t>(j), lanes[j])) return false;
  }
  return true;
}

}  // namespace

__attribute__((target("ssse3"))) void MaskScanSsse3(const uint8_t (*low)[16],
                                                    const uint8_t (*high)[16], MaskChecker* check) {
  Ssse3Tables t;
  for (int k = 0; k < 4; ++k) {
    t.lo[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(low[k]));
    t.hi[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(high[k]));
  }
  const uint8_t* const text = check->text();
  const size_t n = check->size();
  size_t p = 0;
  for (; p + 16 + 3 <= n; p += 16) {
    _mm_prefetch(reinterpret_cast<const char*>(text + std::min(p + kPrefetch, n - 1)), _MM_HINT_T0);
    const __m128i r = Ssse3Step(t, text + p);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(r, _mm_setzero_si128())) != 0xFFFF &&
        !Ssse3Report(r, p, ~0u, check))
      return;
  }
  for (; p < n; p += 16) {
    alignas(16) uint8_t tail[32] = {};
    std::memcpy(tail, text + p, std::min<size_t>(n - p, 19));
    const uint32_t valid = n - p >= 16 ? ~0u : (1u << (n - p)) - 1;
    if (!Ssse3Report(Ssse3Step(t, tail), p, valid, check)) return;
  }
}

#undef SORN_AVX512
#undef SORN_AVX2
#undef SORN_SSSE3

}  // namespace sorn

#endif  // SORN_X86_KERNELS
