// Bytes → the text layer's verdict, as a file's sample would reach it: the
// first byte tells whether the sample is the whole file or the start of a
// longer one (so that a cut at its end is allowed), the rest is the sample.
// Checks that the verdict is whole: an encoding always, a format with an
// identifier, a type and a MIME type when the bytes are text (a script of an
// interpreter the layer does not know has no customary extension), and the
// same verdict for the same bytes. The same first bytes go to the search for
// formats behind other bytes, whose starts must lie inside them, nearest
// first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "container/leading.h"
#include "text/text_layer.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool cut = (data[0] & 1) != 0;
  std::string_view sample(reinterpret_cast<const char*>(data + 1), size - 1);
  if (sample.size() > sorn::kTextSampleBytes) sample = sample.substr(0, sorn::kTextSampleBytes);
  const uint64_t file_size = sample.size() + (cut ? 1000 : 0);
  const sorn::TextVerdict v = sorn::ClassifyText(sample, file_size);
  Check(!sorn::text::EncodingName(v.encoding).empty());
  Check(v.text == (v.encoding != sorn::text::Encoding::kBinary));
  if (v.text) {
    Check(!v.format.id.empty() && !v.format.type.empty() && !v.format.mime.empty());
  }
  const sorn::TextVerdict again = sorn::ClassifyText(sample, file_size);
  Check(again.text == v.text && again.encoding == v.encoding && again.format.id == v.format.id &&
        again.line_endings == v.line_endings && again.bom == v.bom);
  uint64_t last = 0;
  for (const sorn::container::LeadingStart& start : sorn::container::FindLeadingStarts(sample)) {
    Check(start.offset > 0 && start.offset < sample.size() && start.offset >= last);
    last = start.offset;
  }
  return 0;
}
