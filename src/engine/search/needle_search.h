// The string records of a pack searched together, so that one pass over a
// file's contents tells which of them it holds, with the upper-casing folded
// into the search: raw bytes go in, and a string is found exactly when it
// occurs in the upper-cased contents.
//
// A scan searches only the needles it is given (those that can still score
// for the file at hand) and stops once all of them are found. It takes one
// of three roads, all with the same results:
//   - a data-parallel filter (tables of the bytes that each fingerprint byte
//     admits, looked up by nibbles on SSSE3 and AVX2 and by the low seven
//     bits on AVX-512, over 16, 32 or 64 text positions per step, chosen at
//     run time by what the processor offers) for sets of
//     up to a thousand needles, whose masks are made for the scan;
//   - on processors without byte shuffles, or for larger sets, a window
//     filter made once for the pack (when some set can need it): windows of
//     the text probed at a stride against hashes of the needles' windows;
//   - for sets too large for either filter (thousands of needles), and for
//     texts that keep nearly matching:
//     an Aho-Corasick automaton with sparse transitions over every needle
//     of the pack, whose size follows the needles' total length: one step
//     (and amortised, at most one more along failure links) per byte.
// Both filters compare the needles that a probe lets through, and cap those
// comparisons at a multiple of the text's length; a text that would need
// more is searched by the automaton instead. No road backtracks, so every
// scan is linear in the text, whatever the text and the needles.
#ifndef SORN_ENGINE_SEARCH_NEEDLE_SEARCH_H_
#define SORN_ENGINE_SEARCH_NEEDLE_SEARCH_H_

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/search/automaton.h"
#include "engine/search/mask_filter.h"
#include "pack/bytes.h"

namespace sorn {

// The data-parallel filter's instruction sets, each running on processors
// that have the ones before it (kAvx512: AVX-512 BW and VBMI); kPortable
// has none (the window filter serves every set).
// kSsse3 is the 16-lane kernel: SSSE3 on x86, 128-bit SIMD in WebAssembly.
enum class SearchKernel : uint8_t { kPortable, kSsse3, kAvx2, kAvx512 };

// The fastest kernel that this processor runs.
SearchKernel BestSearchKernel();

class NeedleSearch {
 public:
  // Sets of up to filter_max_ needles go to the data-parallel
  // filter (more with wider steps: 1024 on AVX2 and AVX-512, 256 on SSSE3,
  // where it outruns the window filter), those of up to kWindowMaxNeedles
  // to the window filter, larger ones (whose windows would fill it) to the
  // automaton.
  static constexpr size_t kWindowMaxNeedles = 4096;

  struct Options {
    // Clamped to what the processor runs.
    SearchKernel kernel = BestSearchKernel();
    // Bytes that the filters may compare per byte of text before the scan
    // turns to the automaton; 0 sends every scan to the automaton.
    size_t budget_per_byte = 8;
  };

  // Working memory of scans: one per engine, reused from scan to scan.
  class Scratch;

  // `needles` are distinct and not empty.
  NeedleSearch(std::vector<std::string> needles, const std::array<uint8_t, 256>& upper);
  NeedleSearch(std::vector<std::string> needles, const std::array<uint8_t, 256>& upper,
               Options options);

  const std::string& needle(int32_t id) const { return needles_[static_cast<size_t>(id)]; }
  const std::array<uint8_t, 256>& upper() const { return upper_; }
  SearchKernel kernel() const { return kernel_; }

  // Searches upper(raw) for the needles `live[0..count)` (ids, repeats
  // allowed) and no other; then scratch.found(id) tells for each of them
  // whether it occurs (and is false for every other needle).
  void Scan(ByteView raw, const int32_t* live, size_t count, Scratch* scratch) const;

 private:
  // The comparisons that the filters may make: `per_byte` for every byte of
  // text passed so far (over all passes) and `slack` more. Spending is
  // checked as a scan goes, so that a text that keeps nearly matching turns
  // to the automaton early.
  struct Budget {
    size_t per_byte;
    size_t slack;
    size_t passed = 0;  // bytes of earlier passes
    size_t spent = 0;
    bool Allows(size_t spent_so_far, size_t position) const {
      return spent_so_far <= per_byte * (passed + position) + slack;
    }
  };

  // --- the window filter, made once for the pack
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
  void BuildWindowFilter();
  // False when the comparison budget ran out.
  bool WindowScan(ByteView raw, Scratch* s, size_t* left, Budget* budget) const;
  template <int kWidth>
  bool ScanWindows(const Group& g, ByteView raw, uint8_t* marks, size_t* left,
                   Budget* budget) const;

  // --- the data-parallel filter, its masks made per scan
  void MakeMasks(Scratch* s) const;
  bool MaskScan(ByteView raw, Scratch* s, size_t* left, Budget* budget) const;

  std::vector<std::string> needles_;
  std::array<uint8_t, 256> upper_;
  SearchKernel kernel_;
  size_t filter_max_;
  size_t budget_per_byte_;
  std::vector<uint8_t> findable_;  // by needle: every byte is some byte's upper case
  std::vector<uint8_t> group_of_;  // by needle: its window-filter group
  // By needle: where its fingerprint (four bytes) starts.
  std::vector<uint16_t> mask_offset_;
  // For every byte value n, the raw bytes t with upper(t) == n, as bit sets
  // of their low and high nibbles.
  std::array<uint16_t, 256> low_nibbles_{}, high_nibbles_{};
  // The same raw bytes listed: those of n are forms_[form_start_[n] ..
  // form_start_[n + 1]).
  std::array<uint8_t, 256> forms_{};
  std::array<uint16_t, 257> form_start_{};
  std::vector<Group> groups_;
  // Made at the first scan that needs it (most scans never do, and making
  // it is most of what a small pack costs to index), once for every thread
  // that shares the search; from then on it is read-only.
  const StringAutomaton& Automaton() const;
  mutable std::once_flag automaton_once_;
  mutable std::unique_ptr<const StringAutomaton> automaton_;
};

class NeedleSearch::Scratch {
 public:
  bool found(int32_t id) const {
    return static_cast<size_t>(id) < marks_.size() && marks_[static_cast<size_t>(id)] == kFound;
  }

 private:
  friend class NeedleSearch;
  static constexpr uint8_t kLive = 0, kFound = 1, kOther = 2;
  using Candidate = MaskCandidate;

  std::vector<uint8_t> marks_;  // by needle: kLive, kFound or kOther
  std::vector<int32_t> live_;   // the scan's distinct findable needles
  std::vector<uint8_t> automaton_found_;
  // The data-parallel filter: for each of the four fingerprint bytes, the
  // buckets that a low and a high nibble admit; the candidates by bucket.
  alignas(32) uint8_t low_[4][16] = {};
  alignas(32) uint8_t high_[4][16] = {};
  // On AVX-512: for each fingerprint byte, the buckets that admit a raw
  // byte, by its low seven bits.
  alignas(64) uint8_t seven_[4][128] = {};
  std::vector<Candidate> candidates_;  // the long ones first, in order of fingerprint
  uint32_t bucket_start_[9] = {};
  uint32_t longs_ = 0;
  uint8_t long_buckets_ = 0;  // the buckets of long fingerprints, as bits
  // Open addressing by a hash of the fingerprint: the first candidate of
  // each long fingerprint, plus 1 (0: free).
  std::vector<uint32_t> print_slots_;
  uint32_t print_shift_ = 0;
};

}  // namespace sorn

#endif  // SORN_ENGINE_SEARCH_NEEDLE_SEARCH_H_
