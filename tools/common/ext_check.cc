#include "ext_check.h"

#include <algorithm>

namespace sorn::cli {
namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
           return lower(x) == lower(y);
         });
}

// True when `base` ends with "." + `ext`.
bool EndsWithExt(std::string_view base, std::string_view ext) {
  return !ext.empty() && base.size() > ext.size() + 1 &&
         base[base.size() - ext.size() - 1] == '.' &&
         SameLetters(base.substr(base.size() - ext.size()), ext);
}

// A versioned shared object's name ("libz.so.1.2.13") without its version
// numbers, so that it counts as its base extension ("libz.so").
std::string_view WithoutSoVersion(std::string_view base) {
  std::string_view name = base;
  for (;;) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == name.size()) return base;
    const std::string_view last = name.substr(dot + 1);
    if (!std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return SameLetters(last, "so") && name.size() < base.size() ? name : base;
    }
    name = name.substr(0, dot);
  }
}

}  // namespace

bool ExtensionFits(std::string_view path, const Report& report) {
  const size_t slash = path.rfind('/');
  const std::string_view base =
      WithoutSoVersion(path.substr(slash == std::string_view::npos ? 0 : slash + 1));
  // A leading dot marks a hidden name, not an extension. A name without one
  // (passwd, Makefile, LC_CTYPE) claims no type, so nothing can contradict
  // it; nor can empty contents contradict any name.
  if (base.find('.', 1) == std::string_view::npos) return true;
  const auto& candidates = report.result.candidates;
  if (!candidates.empty() && candidates[0].basis == Candidate::Basis::kEmpty) return true;
  for (const Candidate& c : candidates) {
    const std::string_view field = c.format.ext;
    if (field.empty()) continue;
    for (size_t start = 0;;) {
      const size_t end = std::min(field.find('/', start), field.size());
      if (EndsWithExt(base, field.substr(start, end - start))) return true;
      if (end == field.size()) break;
      start = end + 1;
    }
  }
  return false;
}

}  // namespace sorn::cli
