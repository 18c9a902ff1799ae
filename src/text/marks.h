// The marks the text layer's tests look for (the words of programming
// languages, PEM, LaTeX and CMake marks), found in one pass over a sample.
#ifndef SORN_TEXT_MARKS_H_
#define SORN_TEXT_MARKS_H_

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/formats.h"

namespace sorn::text {

// Marks that the other tests look for.
inline constexpr std::string_view kPemMark = "-----BEGIN ";
inline constexpr std::array<std::string_view, 4> kLatexMarks = {
    "\\documentclass", "\\begin{document}", "\\section{", "\\begin{"};
inline constexpr std::array<std::string_view, 27> kCmakeWords = {"cmake_minimum_required(",
                                                                 "add_executable(",
                                                                 "add_library(",
                                                                 "target_link_libraries(",
                                                                 "project(",
                                                                 "find_package(",
                                                                 "set(",
                                                                 "CMAKE_MINIMUM_REQUIRED(",
                                                                 "ADD_EXECUTABLE(",
                                                                 "ADD_LIBRARY(",
                                                                 "TARGET_LINK_LIBRARIES(",
                                                                 "PROJECT(",
                                                                 "FIND_PACKAGE(",
                                                                 "SET(",
                                                                 "include(",
                                                                 "endif()",
                                                                 "else()",
                                                                 "message(",
                                                                 "foreach(",
                                                                 "endforeach()",
                                                                 "function(",
                                                                 "endfunction()",
                                                                 "macro(",
                                                                 "endmacro()",
                                                                 "list(APPEND ",
                                                                 "INCLUDE(",
                                                                 "ENDIF("};
inline constexpr std::array<std::string_view, 2> kCmakeNames = {"cmake", "CMAKE"};

// Every mark above, found in one pass over the text. Marks of three bytes
// or more are looked up by a hash of their first three bytes, then told by
// their first four (a word compare) and the rest; the few of two bytes by
// a table of byte pairs.
class MarkFinder {
 public:
  static constexpr size_t kMost = 256;
  using Found = std::bitset<kMost>;

  // The indexes of the marks that the tests other than the languages' use.
  struct Known {
    size_t pem = 0;
    std::array<size_t, kLatexMarks.size()> latex{};
    std::array<size_t, kCmakeWords.size()> cmake_words{};
    std::array<size_t, kCmakeNames.size()> cmake_names{};
    size_t cpp_scope = 0, ts_string = 0, ts_interface = 0;  // tie-breakers
  };

  static const MarkFinder& Get() {
    static const MarkFinder finder;
    return finder;
  }

  const Known& known() const { return known_; }

  // The indexes of each language's marks, in kLanguages' order (-1: none).
  const std::array<int16_t, 12>& LanguageMarks(size_t language) const {
    return language_marks_[language];
  }

  // The marks found in `t`, by index.
  Found Find(std::string_view t) const;

 private:
  struct Entry {
    uint32_t head;  // the first four bytes (three for a mark of three)
    uint32_t mask;
    uint16_t mark;
    uint16_t size;
  };

  MarkFinder();

  // Set up only: the index of a mark of the tables above.
  size_t Index(std::string_view mark) const {
    return static_cast<size_t>(std::lower_bound(marks_.begin(), marks_.end(), mark) -
                               marks_.begin());
  }

  static unsigned Hash(unsigned char a, unsigned char b, unsigned char c) {
    const uint32_t key = a | static_cast<uint32_t>(b) << 8 | static_cast<uint32_t>(c) << 16;
    return (key * 0x9E3779B1U) >> 16;
  }
  // Up to four bytes, the first in the low byte; missing ones are zero.
  static uint32_t Word(const unsigned char* p, size_t available) {
    uint32_t w = 0;
    for (size_t k = 0; k < 4 && k < available; ++k) w |= static_cast<uint32_t>(p[k]) << (8 * k);
    return w;
  }
  using Bits = std::array<uint64_t, 1024>;  // one bit for each of 65536 values
  static bool Test(const Bits& bits, unsigned v) { return (bits[v >> 6] >> (v & 63) & 1) != 0; }
  static void Set(Bits* bits, unsigned v) { (*bits)[v >> 6] |= uint64_t{1} << (v & 63); }

  std::vector<std::string_view> marks_;  // sorted; each of two bytes or more
  std::array<std::array<int16_t, 12>, kLanguages.size()> language_marks_{};
  Known known_;
  std::array<bool, 256> word_byte_{};  // letters, digits and '_'
  Bits short_pairs_{};
  std::vector<uint16_t> shorts_;
  Bits filter_{};                    // the hashes that begin a mark
  std::vector<uint16_t> bucket_of_;  // by hash
  std::vector<std::vector<Entry>> buckets_;
};

// What the structure tests share: the lines and the marks found.
struct Scan {
  std::vector<std::string_view> lines;
  MarkFinder::Found marks;
  bool Has(size_t mark) const { return marks.test(mark); }
};
}  // namespace sorn::text

#endif  // SORN_TEXT_MARKS_H_
