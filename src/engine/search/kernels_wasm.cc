// The data-parallel filter's kernel for WebAssembly's 128-bit SIMD: the
// 16-lane kernel of kernels_x86.cc (SSSE3), the same nibble tables and the
// same steps, in the instructions of a build with -msimd128.
#include "engine/search/mask_filter.h"

#ifdef SORN_WASM_KERNELS

#include <wasm_simd128.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace sorn {
namespace {

struct Simd128Tables {
  v128_t lo[4], hi[4];
};

inline v128_t Simd128Step(const Simd128Tables& t, const uint8_t* q) {
  const v128_t nibble = wasm_i8x16_splat(0x0F);
  v128_t r = wasm_i8x16_splat(-1);
  for (int k = 0; k < 4; ++k) {
    const v128_t v = wasm_v128_load(q + k);
    // Indexes 0 to 15 only, where a swizzle and SSSE3's shuffle agree.
    const v128_t l = wasm_i8x16_swizzle(t.lo[k], wasm_v128_and(v, nibble));
    const v128_t h = wasm_i8x16_swizzle(t.hi[k], wasm_u8x16_shr(v, 4));
    r = wasm_v128_and(r, wasm_v128_and(l, h));
  }
  return r;
}

inline bool Simd128Report(v128_t r, size_t p, uint32_t valid, MaskChecker* check) {
  alignas(16) uint8_t lanes[16];
  wasm_v128_store(lanes, r);
  uint32_t hits = ~wasm_i8x16_bitmask(wasm_i8x16_eq(r, wasm_i8x16_splat(0))) & 0xFFFFu;
  for (hits &= valid; hits != 0; hits &= hits - 1) {
    const int j = std::countr_zero(hits);
    if (!check->Check(p + static_cast<size_t>(j), lanes[j])) return false;
  }
  return true;
}

}  // namespace

void MaskScanSimd128(const uint8_t (*low)[16], const uint8_t (*high)[16], MaskChecker* check) {
  Simd128Tables t;
  for (int k = 0; k < 4; ++k) {
    t.lo[k] = wasm_v128_load(low[k]);
    t.hi[k] = wasm_v128_load(high[k]);
  }
  const uint8_t* const text = check->text();
  const size_t n = check->size();
  size_t p = 0;
  for (; p + 16 + 3 <= n; p += 16) {
    const v128_t r = Simd128Step(t, text + p);
    if (wasm_v128_any_true(r) && !Simd128Report(r, p, ~0u, check)) return;
  }
  // The last positions, from a copy with zeros behind the text.
  for (; p < n; p += 16) {
    alignas(16) uint8_t tail[32] = {};
    std::memcpy(tail, text + p, std::min<size_t>(n - p, 19));
    const uint32_t valid = n - p >= 16 ? ~0u : (1u << (n - p)) - 1;
    if (!Simd128Report(Simd128Step(t, tail), p, valid, check)) return;
  }
}

}  // namespace sorn

#endif  // SORN_WASM_KERNELS
