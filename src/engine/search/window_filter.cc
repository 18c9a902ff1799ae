// The window filter, made once for the pack: windows of the text probed at
// a stride against hashes of the needles' windows.
#include <algorithm>
#include <cstring>

#include "engine/search/needle_search.h"

namespace sorn {

namespace {

constexpr int kHashBits4 = 18;  // a 32 KiB filter, which stays in the first-level cache

// Text windows are hashed folded: bit 5 cleared, which joins the letters of
// both cases (and some other pairs) in one probe.
constexpr uint32_t kFold = 0xDF;

uint32_t LoadWidth(const uint8_t* p, int width) {
  uint32_t v = 0;
  std::memcpy(&v, p, static_cast<size_t>(width));
  return v;
}

// The hash of a window of raw text bytes, folded by kFold: for widths 1 and
// 2 the folded window itself, for width 4 kHashBits4 bits of a
// multiplicative hash of it.
template <int kWidth>
uint32_t WindowHash(const uint8_t* p) {
  if constexpr (kWidth == 4) {
    return ((LoadWidth(p, 4) & (kFold * 0x01010101u)) * 0x9E3779B1u) >> (32 - kHashBits4);
  } else if constexpr (kWidth == 2) {
    return LoadWidth(p, 2) & (kFold * 0x0101u);
  } else {
    return *p & kFold;
  }
}

uint32_t HashOfWidth(int width, const uint8_t* p) {
  switch (width) {
    case 4:
      return WindowHash<4>(p);
    case 2:
      return WindowHash<2>(p);
    default:
      return WindowHash<1>(p);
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

}  // namespace

void NeedleSearch::BuildWindowFilter() {
  // Three groups by needle length: from 7 bytes, windows of 4 probed at
  // every 4th position; from 2 to 6 bytes, windows of 2 at every 2nd (every
  // position when a needle has 2 bytes); 1 byte, every position.
  size_t min_len[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
  auto group_of = [](size_t len) { return len >= 7 ? 0 : (len >= 2 ? 1 : 2); };
  for (size_t i = 0; i < needles_.size(); ++i) {
    if (!findable_[i]) continue;
    const int g = group_of(needles_[i].size());
    min_len[g] = std::min(min_len[g], needles_[i].size());
  }
  const int widths[3] = {4, 2, 1};
  int index_of[3] = {-1, -1, -1};
  for (int g = 0; g < 3; ++g) {
    if (min_len[g] == SIZE_MAX) continue;
    Group group;
    group.width = widths[g];
    // Every occurrence holds a window that starts at a multiple of the
    // stride, at one of the needle offsets 0..stride-1.
    group.stride = static_cast<int>(std::min<size_t>(
        static_cast<size_t>(widths[g]), min_len[g] - static_cast<size_t>(widths[g]) + 1));
    const size_t bits = g == 0 ? (size_t{1} << kHashBits4) : (g == 1 ? size_t{1} << 16 : 256);
    group.bits.assign(bits / 64, 0);
    index_of[g] = static_cast<int>(groups_.size());
    groups_.push_back(std::move(group));
  }
  // For every byte value n, the distinct folds of the raw bytes t with
  // upper(t) == n.
  std::vector<uint8_t> folds_of[256];
  for (int t = 0; t < 256; ++t) {
    std::vector<uint8_t>& f = folds_of[upper_[static_cast<size_t>(t)]];
    const auto folded = static_cast<uint8_t>(t & kFold);
    if (std::find(f.begin(), f.end(), folded) == f.end()) f.push_back(folded);
  }
  std::vector<std::vector<std::pair<uint32_t, Entry>>> filed(groups_.size());
  for (uint32_t i = 0; i < needles_.size(); ++i) {
    if (!findable_[i]) continue;
    const size_t gi = static_cast<size_t>(index_of[group_of(needles_[i].size())]);
    group_of_[i] = static_cast<uint8_t>(gi);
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
      // another fold (0x8A from 0x9A under Windows-1252) adds variants.
      std::vector<std::string> variants{std::string()};
      for (size_t j = 0; j < width; ++j) {
        const auto want = static_cast<uint8_t>(n[k + j]);
        std::vector<std::string> next;
        for (const uint8_t f : folds_of[want]) {
          for (const std::string& v : variants) next.push_back(v + static_cast<char>(f));
        }
        variants.swap(next);
      }
      for (const std::string& v : variants) {
        const uint32_t h = HashOfWidth(g.width, reinterpret_cast<const uint8_t*>(v.data()));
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
    // About two buckets an entry: a probe that passes the bits meets one
    // or two entries, and the starts stay small for a small pack.
    const size_t hashes = g.bits.size() * 64;
    size_t buckets = 64;
    while (buckets < 2 * f.size() && buckets < hashes) buckets *= 2;
    g.bucket_shift = std::countr_zero(hashes) - std::countr_zero(buckets);
    g.start.assign(buckets + 1, 0);
    for (size_t k = 0; k < f.size(); ++k) {
      ++g.start[(f[k].first >> g.bucket_shift) + 1];
      g.entries.push_back(f[k].second);
    }
    for (size_t b = 1; b < g.start.size(); ++b) g.start[b] += g.start[b - 1];
  }
}

bool NeedleSearch::WindowScan(ByteView raw, Scratch* s, size_t* left, Budget* budget) const {
  // Only the groups that hold a live needle are scanned.
  bool wanted[3] = {};
  for (const int32_t id : s->live_) wanted[group_of_[static_cast<size_t>(id)]] = true;
  for (size_t gi = 0; gi < groups_.size() && *left > 0; ++gi) {
    if (!wanted[gi]) continue;
    const Group& g = groups_[gi];
    uint8_t* const marks = s->marks_.data();
    bool within = true;
    switch (g.width) {
      case 4:
        within = ScanWindows<4>(g, raw, marks, left, budget);
        break;
      case 2:
        within = ScanWindows<2>(g, raw, marks, left, budget);
        break;
      default:
        within = ScanWindows<1>(g, raw, marks, left, budget);
        break;
    }
    if (!within) return false;
    budget->passed += raw.size();
  }
  return true;
}

template <int kWidth>
bool NeedleSearch::ScanWindows(const Group& g, ByteView raw, uint8_t* marks, size_t* left,
                               Budget* budget) const {
  const auto* const text = reinterpret_cast<const uint8_t*>(raw.data());
  const size_t n = raw.size();
  if (n < static_cast<size_t>(kWidth)) return true;
  // Everything the probe loop reads is held in locals: the byte stores into
  // `marks` could otherwise alias any of it and force reloads.
  const size_t last = n - static_cast<size_t>(kWidth);
  const size_t stride = static_cast<size_t>(g.stride);
  const uint64_t* const bits = g.bits.data();
  const uint32_t* const starts = g.start.data();
  const Entry* const entries = g.entries.data();
  const int shift = g.bucket_shift;
  size_t to_find = *left;
  const Budget allowed = *budget;
  size_t spent = budget->spent;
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
      if (e.hash != h || marks[e.needle] != Scratch::kLive || p < e.offset) continue;
      const std::string& needle = needles_[e.needle];
      const size_t start = p - e.offset;
      if (needle.size() > n - start) continue;
      size_t j = 0;
      while (j < needle.size() && upper_[text[start + j]] == static_cast<uint8_t>(needle[j])) ++j;
      spent += j + 1;
      if (!allowed.Allows(spent, p)) {
        within = false;
        break;
      }
      if (j == needle.size()) {
        marks[e.needle] = Scratch::kFound;
        if (--to_find == 0) break;
      }
    }
    if (!within || to_find == 0) break;
  }
  *left = to_find;
  budget->spent = spent;
  return within;
}

}  // namespace sorn
