// An Aho-Corasick automaton over a pack's needles, with the upper-casing in
// front of it: the road that is linear in the text whatever the needles.
#ifndef SORN_ENGINE_SEARCH_AUTOMATON_H_
#define SORN_ENGINE_SEARCH_AUTOMATON_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pack/bytes.h"

namespace sorn {

// Aho-Corasick over the needles, with the upper-casing in front of it.
class StringAutomaton {
 public:
  // Needles of which some byte is never an upper-cased byte cannot occur;
  // they are left out.
  StringAutomaton(const std::vector<std::string>& needles, const std::array<uint8_t, 256>& upper);
  // Sets found[i] = 1 for every needle i that occurs in upper(raw); `found`
  // holds one byte per needle, zero on entry.
  void Scan(ByteView raw, uint8_t* found) const;
  // Sets end[i] to where the first occurrence of needle i in upper(raw)
  // ends (the offset after its last byte) for every needle that occurs;
  // `end` holds one entry per needle, zero on entry. Of needles that are
  // the same, one is given its end.
  void FirstEnds(ByteView raw, size_t* end) const;

 private:
  // The one pass of Scan and FirstEnds: mark(needle, end of the match)
  // answers whether the needle is new; it ends early once all are.
  template <class Mark>
  void Walk(ByteView raw, Mark mark) const;

  struct State {
    uint32_t fail;
    int32_t report;  // the first state on the failure chain (itself included) that ends a needle
    uint32_t edges;  // into edge_byte_ / edge_to_; the next state's value ends them
    uint32_t wide;   // into slots_, for a state of more than kNarrow edges
  };
  // A state of few edges has them compared in turn; a wider one has a row
  // of 256 slots, by byte, holding the edge's place among its edges plus 1
  // (0: no edge), and one with an edge for every byte needs neither.
  static constexpr uint32_t kNarrow = 8;
  uint32_t Next(uint32_t s, uint8_t c) const;

  std::array<uint8_t, 256> upper_;
  std::array<uint32_t, 256> root_{};  // the root's transitions, dense
  std::vector<State> states_;         // breadth first, and one more whose `edges` ends the last's
  std::vector<uint8_t> edge_byte_;    // each state's edges by byte, ascending
  std::vector<uint32_t> edge_to_;
  std::vector<uint8_t> slots_;
  std::vector<int32_t> out_;   // by state: the needle ending there, or -1
  std::vector<int32_t> dict_;  // by state: the next reporting state on the failure chain, or -1
  size_t reporting_ = 0;       // states that end a needle
};

}  // namespace sorn

#endif  // SORN_ENGINE_SEARCH_AUTOMATON_H_
