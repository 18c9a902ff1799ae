/*
 * Builds lookup tables for a fixed set of marks once, then scans a text against them and returns a
 * bitset of the marks present. A mark's index is its position in the sorted list, and the language
 * tables, the buckets and the result bits all use that number. Scanning only reads the tables, so
 * one finder serves repeated calls.
 */
#include "text/marks.h"

#include <algorithm>
#include <cstring>

#include "text/ascii.h"

namespace sorn::text {

MarkFinder::MarkFinder() {
  for (const Language& lang : kLanguages) {
    for (const std::string_view m : lang.marks) {
      if (!m.empty()) marks_.push_back(m);
    }
  }
  marks_.push_back(kPemMark);
  marks_.insert(marks_.end(), kLatexMarks.begin(), kLatexMarks.end());
  marks_.insert(marks_.end(), kCmakeWords.begin(), kCmakeWords.end());
  marks_.insert(marks_.end(), kCmakeNames.begin(), kCmakeNames.end());
  // Index() is a binary search, so sorting and removing duplicates must come before any call to
  // it, and the order must not change afterwards. The cap is the width of the Found bitset.
  std::sort(marks_.begin(), marks_.end());
  marks_.erase(std::unique(marks_.begin(), marks_.end()), marks_.end());
  marks_.resize(std::min(marks_.size(), kMost));

  for (size_t l = 0; l < kLanguages.size(); ++l) {
    for (size_t k = 0; k < kLanguages[l].marks.size(); ++k) {
      const std::string_view m = kLanguages[l].marks[k];
      language_marks_[l][k] = m.empty() ? int16_t{-1} : static_cast<int16_t>(Index(m));
    }
  }
  known_.pem = Index(kPemMark);
  for (size_t k = 0; k < kLatexMarks.size(); ++k) known_.latex[k] = Index(kLatexMarks[k]);
  for (size_t k = 0; k < kCmakeWords.size(); ++k) known_.cmake_words[k] = Index(kCmakeWords[k]);
  for (size_t k = 0; k < kCmakeNames.size(); ++k) known_.cmake_names[k] = Index(kCmakeNames[k]);
  // Index() does not check that a mark is present: a string named here must also be in the tables
  // above, or the result is a neighbour's index.
  known_.cpp_scope = Index("std::");
  known_.ts_string = Index(": string;");
  known_.ts_interface = Index("interface ");

  for (unsigned b = 0; b < 256; ++b)
    word_byte_[b] = AsciiAlnum(static_cast<unsigned char>(b)) || b == '_';
  bucket_of_.assign(size_t{1} << 16, 0);
  buckets_.emplace_back();  // bucket 0: no mark
  for (size_t m = 0; m < marks_.size(); ++m) {
    const std::string_view mark = marks_[m];
    const auto* b = reinterpret_cast<const unsigned char*>(mark.data());
    if (mark.size() == 2) {
      Set(&short_pairs_, b[0] | static_cast<unsigned>(b[1]) << 8);
      shorts_.push_back(static_cast<uint16_t>(m));
      continue;
    }
    const unsigned h = Hash(b[0], b[1], b[2]);
    if (bucket_of_[h] == 0) {
      bucket_of_[h] = static_cast<uint16_t>(buckets_.size());
      buckets_.emplace_back();
      Set(&filter_, h);
    }
    // For a mark of three bytes the mask drops the fourth byte of the text, which may be anything.
    const uint32_t mask = mark.size() >= 4 ? 0xFFFFFFFFU : 0x00FFFFFFU;
    buckets_[bucket_of_[h]].push_back({Word(b, mark.size()) & mask, mask, static_cast<uint16_t>(m),
                                       static_cast<uint16_t>(mark.size())});
  }
}

MarkFinder::Found MarkFinder::Find(std::string_view t) const {
  Found found;
  const auto* p = reinterpret_cast<const unsigned char*>(t.data());
  const size_t n = t.size();
  for (size_t i = 0, next = 0; i + 1 < n; i = next) {
    // Marks that begin with a letter begin a word: inside one, none does,
    // so the rest of a word is passed over at once.
    next = i + 1;
    if (word_byte_[p[i]]) {
      while (next < n && word_byte_[p[next]]) ++next;
    }
    const unsigned pair = p[i] | static_cast<unsigned>(p[i + 1]) << 8;
    if (Test(short_pairs_, pair)) {
      for (const uint16_t m : shorts_) {
        if (marks_[m][0] == t[i] && marks_[m][1] == t[i + 1]) found.set(m);
      }
    }
    if (i + 2 >= n) break;
    const unsigned h = Hash(p[i], p[i + 1], p[i + 2]);
    if (!Test(filter_, h)) continue;
    const uint32_t word = Word(p + i, n - i);
    // Different prefixes can share a hash, so each entry is compared in full. There is no early
    // exit: \begin{document} must also set \begin{, which lies in the same bucket.
    for (const Entry& e : buckets_[bucket_of_[h]]) {
      // The size test has to precede memcmp, which could otherwise read past the end of the text.
      // Of the ten bytes of "interface ", the word compare tells four and memcmp six.
      if ((word & e.mask) == e.head && e.size <= n - i &&
          (e.size <= 4 || std::memcmp(p + i + 4, marks_[e.mark].data() + 4, e.size - 4U) == 0)) {
        found.set(e.mark);
      }
    }
  }
  return found;
}

}  // namespace sorn::text
