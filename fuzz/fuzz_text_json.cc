// Bytes → the text layer's JSON check, held to linear work: the values it
// enters and the bytes it searches again stay within a small multiple of
// the sample's length, for the sample and for the sample repeated to the
// layer's whole sample size (where work that grows faster than the length
// shows). The first byte tells whether the sample is cut (the start of
// longer contents), as in the text layer's target.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/json.h"
#include "text/text_layer.h"

namespace {

// Values entered (at most one more than the bytes, and the nesting limit),
// plus the bytes searched again (the first value's, or GeoJSON's head).
constexpr size_t kBoundSlack = 4096 + 300;

void CheckLinear(std::string_view t, bool cut) {
  size_t work = 0;
  sorn::text::Json(t, cut, &work);
  if (work > 2 * t.size() + kBoundSlack) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool cut = (data[0] & 1) != 0;
  std::string_view sample(reinterpret_cast<const char*>(data + 1), size - 1);
  if (sample.size() > sorn::kTextSampleBytes) sample = sample.substr(0, sorn::kTextSampleBytes);
  CheckLinear(sample, cut);
  if (sample.empty()) return 0;
  std::string repeated;
  while (repeated.size() + sample.size() <= sorn::kTextSampleBytes) repeated += sample;
  CheckLinear(repeated, cut);
  return 0;
}
