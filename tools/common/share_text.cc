#include "share_text.h"

#include <cstdio>

namespace sorn::cli {

// The double 100.0 * points / total is rounded once, and it rounds to one
// decimal as the exact fraction does unless the fraction lies exactly
// halfway between two tenths: a fraction that is not halfway is at least
// 1 / (20 * total) away from it, more than the double's error of at most
// 100 * points * 2^-53 / total. So integers give the digits, and only the
// halfway cases (where printf's rounding of the double decides), negative
// points and totals too large for a double are left to the formatter.
void AppendShare(int32_t points, int64_t total, std::string* out) {
  const double share = total > 0 ? 100.0 * points / static_cast<double>(total) : 0.0;
  if (total > 0 && points >= 0 && total < (int64_t{1} << 53)) {
    const int64_t scaled = int64_t{points} * 1000;
    const int64_t tenths = scaled / total;
    const int64_t rest = scaled % total;
    if (rest * 2 != total) {
      const int64_t rounded = tenths + (rest * 2 > total ? 1 : 0);
      *out += std::to_string(rounded / 10);
      *out += '.';
      *out += static_cast<char>('0' + rounded % 10);
      *out += '%';
      return;
    }
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f%%", share);
  *out += buf;
}

}  // namespace sorn::cli
