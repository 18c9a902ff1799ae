// All string records of a pack in one automaton, so that one pass over a
// file's contents tells which of them it holds. The pass folds the
// upper-casing into the automaton's input classes: raw bytes go in, and a
// string is found exactly when it occurs in the upper-cased contents.
#ifndef SORN_ENGINE_STRING_MATCHER_H_
#define SORN_ENGINE_STRING_MATCHER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "defs/bytes.h"

namespace sorn {

class StringAutomaton {
 public:
  // `needles` are distinct and not empty; `upper` is the platform's 8-bit
  // upper-casing as a table. Builds nothing (usable() is false) when the
  // automaton would exceed `max_cells` transition cells.
  StringAutomaton(const std::vector<std::string>& needles, const uint8_t (&upper)[256],
                  size_t max_cells);

  bool usable() const { return usable_; }

  // Sets found[i] for every needle i that occurs in upper(raw).
  void Scan(ByteView raw, std::vector<uint8_t>* found) const;

 private:
  bool usable_ = false;
  uint32_t classes_ = 1;
  uint8_t class_of_[256] = {};  // raw byte -> input class of its upper-cased form
  std::vector<uint32_t> next_;  // state * classes_ + class -> state
  std::vector<int32_t> out_;    // needle ending at the state, or -1
  std::vector<int32_t> dict_;   // nearest state on the failure chain with an output, or -1
  std::vector<uint8_t> terminal_;
};

}  // namespace sorn

#endif  // SORN_ENGINE_STRING_MATCHER_H_
