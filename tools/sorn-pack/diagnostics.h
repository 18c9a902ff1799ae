// Messages about source text and packs, each tied to a place: a source file
// with line and column, or a pack with a definition index.
#ifndef SORN_TOOLS_SORN_PACK_DIAGNOSTICS_H_
#define SORN_TOOLS_SORN_PACK_DIAGNOSTICS_H_

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace sorn::packtool {

struct Location {
  std::string file;
  uint32_t line = 0;    // from 1; 0 when unknown
  uint32_t column = 0;  // from 1; 0 when unknown
};

// "file:line:column", or as much of it as is known.
std::string FormatLocation(const Location& where);

class Diagnostics {
 public:
  struct Entry {
    Location where;
    bool error;
    std::string message;
  };

  void Error(Location where, std::string message) {
    entries_.push_back({std::move(where), true, std::move(message)});
    ++errors_;
  }
  void Warning(Location where, std::string message) {
    entries_.push_back({std::move(where), false, std::move(message)});
  }

  bool has_errors() const { return errors_ > 0; }
  size_t error_count() const { return errors_; }
  const std::vector<Entry>& entries() const { return entries_; }

  // One line per entry: "file:line:column: error: message".
  void Print(std::ostream& out) const;

 private:
  std::vector<Entry> entries_;
  size_t errors_ = 0;
};

}  // namespace sorn::packtool

#endif  // SORN_TOOLS_SORN_PACK_DIAGNOSTICS_H_
