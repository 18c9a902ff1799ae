/*
 * Formats messages as lines that start with their place; without a file name that is the tool's
 * own name, and a column appears only after a known line.
 */
#include "diagnostics.h"

namespace sorn::packtool {

std::string FormatLocation(const Location& where) {
  if (where.file.empty()) return "sorn-pack";
  std::string s = where.file;
  if (where.line > 0) {
    s += ":" + std::to_string(where.line);
    if (where.column > 0) s += ":" + std::to_string(where.column);
  }
  return s;
}

void Diagnostics::Print(std::ostream& out) const {
  for (const Entry& e : entries_) {
    out << FormatLocation(e.where) << (e.error ? ": error: " : ": warning: ") << e.message << "\n";
  }
}

}  // namespace sorn::packtool
