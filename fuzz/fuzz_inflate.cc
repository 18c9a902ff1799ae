// Raw deflate data → the bounded inflater. Input: one byte choosing the
// bound (its value times 1 KiB, plus one byte), then the data. Checks: the
// output stays within the bound; the same data inflate to the same bytes;
// a larger bound gives the same output or a longer one beginning with it;
// data that end complete within a bound are not called bad.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "container/inflate.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t limit = size_t{data[0]} * 1024 + 1;
  const std::string_view in(reinterpret_cast<const char*>(data + 1), size - 1);
  const sorn::container::Inflated a = sorn::container::InflatePrefix(in, limit);
  Check(a.out.size() <= limit);
  Check(!(a.complete && a.bad));
  const sorn::container::Inflated b = sorn::container::InflatePrefix(in, limit);
  Check(a.out == b.out && a.complete == b.complete && a.bad == b.bad);
  const sorn::container::Inflated wide =
      sorn::container::InflatePrefix(in, sorn::container::kInflateMaxOutput);
  Check(wide.out.size() >= a.out.size() && wide.out.compare(0, a.out.size(), a.out) == 0);
  if (a.complete) Check(wide.complete && wide.out == a.out);
  return 0;
}
