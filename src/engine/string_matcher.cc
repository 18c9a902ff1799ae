#include "engine/string_matcher.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <functional>

namespace sorn {

// --- StringAutomaton ----------------------------------------------------------

StringAutomaton::StringAutomaton(const std::vector<std::string>& needles,
                                 const std::array<uint8_t, 256>& upper, size_t max_cells) {
  // Input classes: one for every byte value that some needle holds, class 0
  // for everything else. A needle byte that upper-casing never produces (a
  // lower-case letter) gets a class that no input reaches.
  int needle_class[256] = {};
  size_t total = 0;
  for (const std::string& n : needles) {
    total += n.size();
    for (unsigned char b : n) {
      if (needle_class[b] == 0) needle_class[b] = static_cast<int>(classes_++);
    }
  }
  for (int b = 0; b < 256; ++b) {
    class_of_[b] = static_cast<uint8_t>(needle_class[upper[static_cast<size_t>(b)]]);
  }
  if (classes_ > 256 || total + 1 > max_cells / classes_) return;

  // The trie; 0 stands for "no edge yet" (the root is nobody's child).
  std::vector<uint32_t> next(classes_, 0);
  out_.assign(1, -1);
  for (size_t i = 0; i < needles.size(); ++i) {
    uint32_t s = 0;
    for (unsigned char b : needles[i]) {
      const size_t cell = static_cast<size_t>(s) * classes_ + static_cast<size_t>(needle_class[b]);
      if (next[cell] == 0) {
        next[cell] = static_cast<uint32_t>(out_.size());
        out_.push_back(-1);
        next.resize(next.size() + classes_, 0);
      }
      s = next[cell];
    }
    out_[s] = static_cast<int32_t>(i);
  }

  // Breadth first: failure and dictionary links, and the full transition
  // function, so that a scan takes one table step per byte.
  const size_t states = out_.size();
  std::vector<uint32_t> fail(states, 0);
  dict_.assign(states, -1);
  std::deque<uint32_t> queue;
  for (uint32_t c = 1; c < classes_; ++c) {
    if (next[c] != 0) queue.push_back(next[c]);
  }
  while (!queue.empty()) {
    const uint32_t s = queue.front();
    queue.pop_front();
    const uint32_t f = fail[s];
    dict_[s] = out_[f] >= 0 ? static_cast<int32_t>(f) : dict_[f];
    for (uint32_t c = 1; c < classes_; ++c) {
      const size_t cell = static_cast<size_t>(s) * classes_ + c;
      const uint32_t via_fail = next[static_cast<size_t>(f) * classes_ + c];
      if (next[cell] != 0) {
        fail[next[cell]] = via_fail;
        queue.push_back(next[cell]);
      } else {
        next[cell] = via_fail;
      }
    }
  }
  // Store each target pre-multiplied by the row length.
  next_.resize(next.size());
  for (size_t i = 0; i < next.size(); ++i) next_[i] = next[i] * classes_;
  terminal_.resize(states);
  for (size_t s = 0; s < states; ++s) terminal_[s] = out_[s] >= 0 || dict_[s] >= 0;
  usable_ = true;
}

void StringAutomaton::Scan(ByteView raw, std::vector<uint8_t>* found) const {
  uint8_t* const hit = found->data();
  const uint32_t* const next = next_.data();
  const auto* p = reinterpret_cast<const uint8_t*>(raw.data());
  const auto* const end = p + raw.size();
  uint32_t row = 0;
  for (; p < end; ++p) {
    row = next[row + class_of_[*p]];
    const uint32_t s = row / classes_;
    if (terminal_[s]) {
      // Every needle on the chain ends here too; once one is marked, all
      // after it were marked with it, so each is marked once in all.
      for (int32_t t = out_[s] >= 0 ? static_cast<int32_t>(s) : dict_[s]; t >= 0; t = dict_[t]) {
        if (hit[out_[t]]) break;
        hit[out_[t]] = 1;
      }
    }
  }
}

// --- NeedleSearch -------------------------------------------------------------

namespace {

// Finds `needle` in `hay` in time linear in both.
bool Contains(ByteView hay, ByteView needle) {
  if (needle.size() > hay.size()) return false;
  if (needle.size() == 1) return hay.find(needle[0]) != ByteView::npos;
  const std::boyer_moore_searcher searcher(needle.begin(), needle.end());
  return std::search(hay.begin(), hay.end(), searcher) != hay.end();
}

constexpr int kHashBits4 = 18;  // a 32 KiB filter, which stays in the first-level cache

// Text windows are hashed folded: bit 5 cleared, which joins the letters of
// both cases (and some other pairs) in one probe.
constexpr uint32_t kFold = 0xDF;

uint32_t Load(const uint8_t* p, int width) {
  uint32_t v = 0;
  std::memcpy(&v, p, static_cast<size_t>(width));
  return v;
}

}  // namespace

NeedleSearch::NeedleSearch(std::vector<std::string> needles, const std::array<uint8_t, 256>& upper,
                           size_t max_cells, size_t budget_per_byte)
    : needles_(std::move(needles)),
      upper_(upper),
      max_cells_(max_cells),
      budget_per_byte_(budget_per_byte) {
  // Three groups by needle length: from 7 bytes, windows of 4 probed at
  // every 4th position; from 2 to 6 bytes, windows of 2 at every 2nd (every
  // position when a needle has 2 bytes); 1 byte, every position.
  size_t min_len[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
  auto group_of = [](size_t len) { return len >= 7 ? 0 : (len >= 2 ? 1 : 2); };
  for (const std::string& n : needles_) {
    const int g = group_of(n.size());
    min_len[g] = std::min(min_len[g], n.size());
  }
  const int widths[3] = {4, 2, 1};
  int index_of[3] = {-1, -1, -1};
  for (int g = 0; g < 3; ++g) {
    if (min_len[g] == SIZE_MAX) continue;
    Group group;
    group.width = widths[g];
    group.bucket_shift = g == 0 ? kHashBits4 - 16 : 0;
    // Every occurrence holds a window that starts at a multiple of the
    // stride, at one of the needle offsets 0..stride-1.
    group.stride = static_cast<int>(std::min<size_t>(
        static_cast<size_t>(widths[g]), min_len[g] - static_cast<size_t>(widths[g]) + 1));
    const size_t bits = g == 0 ? (size_t{1} << kHashBits4) : (g == 1 ? size_t{1} << 16 : 256);
    group.bits.assign(bits / 64, 0);
    index_of[g] = static_cast<int>(groups_.size());
    groups_.push_back(std::move(group));
  }
  // File every needle's windows, then lay the entries out by hash.
  // For every byte value n, the distinct folds of the raw bytes t with
  // upper(t) == n.
  std::vector<uint8_t> folds_of[256];
  for (int t = 0; t < 256; ++t) {
    std::vector<uint8_t>& f = folds_of[upper_[t]];
    const auto folded = static_cast<uint8_t>(t & kFold);
    if (std::find(f.begin(), f.end(), folded) == f.end()) f.push_back(folded);
  }
  std::vector<std::vector<std::pair<uint32_t, Entry>>> filed(groups_.size());
  for (uint32_t i = 0; i < needles_.size(); ++i) {
    const size_t gi = static_cast<size_t>(index_of[group_of(needles_[i].size())]);
    Group& g = groups_[gi];
    // Any `stride` consecutive windows will do; file the run least like
    // the padding that fills files (zero, 0xFF and blank runs), so that
    // probes of such runs meet no entry.
    const std::string& n = needles_[i];
    const size_t width = static_cast<size_t>(g.width), stride = static_cast<size_t>(g.stride);
    auto commonness = [&](size_t k) {
      int padding = 0;
      bool uniform = true;
      for (size_t j = 0; j < width; ++j) {
        const auto b = static_cast<uint8_t>(n[k + j]);
        padding += b == 0x00 || b == 0xFF || b == 0x20;
        uniform = uniform && n[k + j] == n[k];
      }
      return padding * padding + (uniform ? 100 : 0);
    };
    size_t best = 0;
    int best_score = INT32_MAX;
    for (size_t k0 = 0; k0 + width + stride - 1 <= n.size(); ++k0) {
      int score = 0;
      for (size_t j = 0; j < stride; ++j) score += commonness(k0 + j);
      if (score < best_score) {
        best_score = score;
        best = k0;
      }
    }
    for (size_t k = best; k < best + stride; ++k) {
      // The folded raw windows whose upper-casing is this needle window:
      // usually one; a byte that upper-casing reaches from a value of
      // another fold (0x8A from 0x9A under Windows-1252) adds variants, and
      // a byte it never produces (a lower-case letter) leaves none.
      std::vector<std::string> variants{std::string()};
      for (size_t j = 0; j < width && !variants.empty(); ++j) {
        const auto want = static_cast<uint8_t>(n[k + j]);
        std::vector<std::string> next;
        for (const uint8_t f : folds_of[want]) {
          for (const std::string& v : variants) next.push_back(v + static_cast<char>(f));
        }
        variants.swap(next);
      }
      for (const std::string& v : variants) {
        const uint32_t h = Hash(g, reinterpret_cast<const uint8_t*>(v.data()));
        g.bits[h / 64] |= uint64_t{1} << (h % 64);
        filed[gi].push_back({h, {i, static_cast<uint32_t>(k), h}});
      }
    }
  }
  for (size_t gi = 0; gi < groups_.size(); ++gi) {
    Group& g = groups_[gi];
    auto& f = filed[gi];
    std::stable_sort(f.begin(), f.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    g.start.assign((g.bits.size() * 64 >> g.bucket_shift) + 1, 0);
    for (size_t k = 0; k < f.size(); ++k) {
      ++g.start[(f[k].first >> g.bucket_shift) + 1];
      g.entries.push_back(f[k].second);
    }
    for (size_t b = 1; b < g.start.size(); ++b) g.start[b] += g.start[b - 1];
  }
}

// The hash of a window of raw text bytes, folded by kFold: for widths 1 and
// 2 the folded window itself, for width 4 kHashBits4 bits of a
// multiplicative hash of it.
template <int kWidth>
uint32_t WindowHash(const uint8_t* p) {
  if constexpr (kWidth == 4) {
    return ((Load(p, 4) & (kFold * 0x01010101u)) * 0x9E3779B1u) >> (32 - kHashBits4);
  } else if constexpr (kWidth == 2) {
    return Load(p, 2) & (kFold * 0x0101u);
  } else {
    return *p & kFold;
  }
}

uint32_t NeedleSearch::Hash(const Group& g, const uint8_t* p) const {
  switch (g.width) {
    case 4:
      return WindowHash<4>(p);
    case 2:
      return WindowHash<2>(p);
    default:
      return WindowHash<1>(p);
  }
}

bool NeedleSearch::ScanGroup(const Group& g, ByteView raw, std::vector<uint8_t>* found,
                             size_t* left, size_t* budget) const {
  switch (g.width) {
    case 4:
      return ScanWindows<4>(g, raw, found, left, budget);
    case 2:
      return ScanWindows<2>(g, raw, found, left, budget);
    default:
      return ScanWindows<1>(g, raw, found, left, budget);
  }
}

// The last probe position (a multiple of `stride`, `p` at least) whose
// window lies wholly in the run of bytes that fold to zero starting at `p`;
// `p` itself when the window at `p` is not all such bytes.
template <int kWidth>
size_t LastPaddingStart(const uint8_t* text, size_t n, size_t p, size_t stride) {
  constexpr uint64_t kFold8 = kFold * 0x0101010101010101u;
  size_t end = p;
  for (uint64_t word; end + 8 <= n; end += 8) {
    std::memcpy(&word, text + end, 8);
    if ((word & kFold8) != 0) break;
  }
  while (end < n && (text[end] & kFold) == 0) ++end;
  if (end < p + static_cast<size_t>(kWidth)) return p;
  const size_t last_start = end - static_cast<size_t>(kWidth);
  return last_start - (last_start - p) % stride;
}

template <int kWidth>
bool NeedleSearch::ScanWindows(const Group& g, ByteView raw, std::vector<uint8_t>* found,
                               size_t* left, size_t* budget) const {
  const auto* const text = reinterpret_cast<const uint8_t*>(raw.data());
  const size_t n = raw.size();
  if (n < static_cast<size_t>(kWidth)) return true;
  // Everything the probe loop reads is held in locals: the byte stores into
  // `found` could otherwise alias any of it and force reloads.
  const size_t last = n - static_cast<size_t>(kWidth);
  const size_t stride = static_cast<size_t>(g.stride);
  const uint64_t* const bits = g.bits.data();
  const uint32_t* const starts = g.start.data();
  const Entry* const entries = g.entries.data();
  const int shift = g.bucket_shift;
  uint8_t* const marks = found->data();
  size_t to_find = *left;
  size_t can_compare = *budget;
  bool within = true;
  for (size_t p = 0; p <= last; p += stride) {
    const uint32_t h = WindowHash<kWidth>(text + p);
    if (!((bits[h / 64] >> (h % 64)) & 1)) {
      // Padding (runs of zero or blank bytes, which fold alike) fills much
      // of many files; no needle is filed under such a window, so the
      // probes skip to the last window that lies wholly inside the run.
      if (h == 0) p = LastPaddingStart<kWidth>(text, n, p, stride);
      continue;
    }
    const uint32_t bucket = h >> shift;
    for (uint32_t k = starts[bucket], end = starts[bucket + 1]; k < end; ++k) {
      const Entry& e = entries[k];
      if (e.hash != h || marks[e.needle] || p < e.offset) continue;
      const std::string& needle = needles_[e.needle];
      const size_t start = p - e.offset;
      if (needle.size() > n - start) continue;
      size_t j = 0;
      while (j < needle.size() && upper_[text[start + j]] == static_cast<uint8_t>(needle[j])) ++j;
      const size_t cost = j + 1;
      if (cost > can_compare) {
        within = false;
        break;
      }
      can_compare -= cost;
      if (j == needle.size()) {
        marks[e.needle] = 1;
        if (--to_find == 0) break;
      }
    }
    if (!within || to_find == 0) break;
  }
  *left = to_find;
  *budget = can_compare;
  return within;
}

void NeedleSearch::Scan(ByteView raw, std::vector<uint8_t>* found) const {
  size_t left = needles_.size();
  size_t budget = budget_per_byte_ == 0 ? 0 : budget_per_byte_ * raw.size() + 4096;
  bool within = true;
  for (const Group& g : groups_) {
    if (left == 0 || !(within = ScanGroup(g, raw, found, &left, &budget))) break;
  }
  if (within) return;
  // A text that keeps nearly matching: linear time whatever it holds. The
  // automaton marks a needle's suffixes along with it, so it starts afresh.
  std::fill(found->begin(), found->end(), 0);
  if (const StringAutomaton a(needles_, upper_, max_cells_); a.usable()) {
    a.Scan(raw, found);
    return;
  }
  std::string upper(raw);
  for (char& c : upper) c = static_cast<char>(upper_[static_cast<uint8_t>(c)]);
  for (size_t i = 0; i < needles_.size(); ++i) {
    if (!(*found)[i] && Contains(upper, needles_[i])) (*found)[i] = 1;
  }
}

}  // namespace sorn
