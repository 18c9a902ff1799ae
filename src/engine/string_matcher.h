// All string records of a pack searched together, so that one pass over a
// file's contents tells which of them it holds, with the upper-casing folded
// into the search: raw bytes go in, and a string is found exactly when it
// occurs in the upper-cased contents.
//
// The pass is a window filter: every needle is filed under hashes of a few
// of its windows (consecutive, the least like padding); the text is probed at every S-th position
// (S up to 4, so that every occurrence has a probed window), each window hashed with letter case
// folded away, and only needles filed under that hash are compared, upper-cased byte by byte. The
// comparisons a pass may make are bounded by a multiple of the text's length; a text that would
// need more is searched with an Aho-Corasick automaton instead, so no text costs more than linear
// time.
#ifndef SORN_ENGINE_STRING_MATCHER_H_
#define SORN_ENGINE_STRING_MATCHER_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "defs/bytes.h"

namespace sorn {

// Aho-Corasick over the needles, with the upper-casing in its input classes.
class StringAutomaton {
 public:
  // Builds nothing (usable() is false) beyond `max_cells` transition cells.
  StringAutomaton(const std::vector<std::string>& needles, const std::array<uint8_t, 256>& upper,
                  size_t max_cells);
  bool usable() const { return usable_; }
  // Sets found[i] = 1 for every needle i that occurs in upper(raw).
  void Scan(ByteView raw, std::vector<uint8_t>* found) const;

 private:
  bool usable_ = false;
  uint32_t classes_ = 1;
  uint8_t class_of_[256] = {};
  std::vector<uint32_t> next_;  // state * classes_ + class -> state * classes_
  std::vector<int32_t> out_;    // by state: needle ending there, or -1
  std::vector<int32_t> dict_;   // by state: nearest state on the failure chain with an output
  std::vector<uint8_t> terminal_;
};

class NeedleSearch {
 public:
  // `needles` are distinct and not empty. A pass may compare
  // `budget_per_byte` bytes per byte of text before it turns to the
  // automaton, which may use `max_cells` transition cells (else each needle
  // is searched on its own).
  NeedleSearch(std::vector<std::string> needles, const std::array<uint8_t, 256>& upper,
               size_t max_cells, size_t budget_per_byte = 8);

  size_t needle_count() const { return needles_.size(); }
  const std::string& needle(int32_t id) const { return needles_[static_cast<size_t>(id)]; }

  // Sets found[i] = 1 for every needle i that occurs in upper(raw); `found`
  // holds needle_count() zeros on entry.
  void Scan(ByteView raw, std::vector<uint8_t>* found) const;

 private:
  struct Entry {
    uint32_t needle;
    uint32_t offset;  // of the filed window in the needle
    uint32_t hash;
  };
  // Needles of at least `width` bytes, each filed by `stride` consecutive
  // windows of `width` bytes.
  struct Group {
    int width = 0;  // 1, 2 or 4
    int stride = 1;
    std::vector<uint64_t> bits;  // by window hash
    // Entries in buckets of hashes (hash >> bucket_shift), `start` holding
    // each bucket's first entry and one past the last bucket.
    int bucket_shift = 0;
    std::vector<uint32_t> start;
    std::vector<Entry> entries;
  };

  uint32_t Hash(const Group& g, const uint8_t* p) const;
  // False when the comparison budget ran out.
  bool ScanGroup(const Group& g, ByteView raw, std::vector<uint8_t>* found, size_t* left,
                 size_t* budget) const;
  template <int kWidth>
  bool ScanWindows(const Group& g, ByteView raw, std::vector<uint8_t>* found, size_t* left,
                   size_t* budget) const;

  std::vector<std::string> needles_;
  std::array<uint8_t, 256> upper_;
  std::vector<Group> groups_;
  size_t max_cells_;
  size_t budget_per_byte_;
};

}  // namespace sorn

#endif  // SORN_ENGINE_STRING_MATCHER_H_
