#include "engine/string_matcher.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <numeric>

#include "platform/platform.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define SORN_X86_KERNELS 1
#endif

namespace sorn {
namespace {

constexpr uint32_t kNoState = UINT32_MAX;

// Members of a set of nibbles (without the instruction that not every
// processor of the builds has).
int NibbleCount(uint16_t set) {
  int n = 0;
  for (; set != 0; set &= static_cast<uint16_t>(set - 1)) ++n;
  return n;
}

}  // namespace

SearchKernel BestSearchKernel() {
#ifdef SORN_X86_KERNELS
  if (platform::CpuHasAvx512vbmi()) return SearchKernel::kAvx512;
  if (platform::CpuHasAvx2()) return SearchKernel::kAvx2;
  if (platform::CpuHasSsse3()) return SearchKernel::kSsse3;
#endif
  return SearchKernel::kPortable;
}

// --- StringAutomaton ----------------------------------------------------------

StringAutomaton::StringAutomaton(const std::vector<std::string>& needles,
                                 const std::array<uint8_t, 256>& upper)
    : upper_(upper) {
  bool produced[256] = {};
  for (const uint8_t u : upper) produced[u] = true;
  std::vector<uint32_t> order;
  for (uint32_t i = 0; i < needles.size(); ++i) {
    const std::string& n = needles[i];
    if (std::all_of(n.begin(), n.end(), [&](char c) { return produced[static_cast<uint8_t>(c)]; }))
      order.push_back(i);
  }
  // The trie, made from the needles in byte order: each needle shares its
  // common prefix with the one before, and every node's children come in
  // ascending byte order.
  std::sort(order.begin(), order.end(),
            [&](uint32_t a, uint32_t b) { return needles[a] < needles[b]; });
  struct Node {
    uint32_t parent;
    uint8_t byte;
    int32_t out;
  };
  std::vector<Node> nodes{{kNoState, 0, -1}};
  std::vector<uint32_t> path{0};  // nodes along the previous needle
  const std::string* previous = nullptr;
  for (const uint32_t id : order) {
    const std::string& n = needles[id];
    size_t common = 0;
    if (previous) {
      const size_t most = std::min(n.size(), previous->size());
      while (common < most && n[common] == (*previous)[common]) ++common;
    }
    path.resize(common + 1);
    for (size_t k = common; k < n.size(); ++k) {
      nodes.push_back({path.back(), static_cast<uint8_t>(n[k]), -1});
      path.push_back(static_cast<uint32_t>(nodes.size() - 1));
    }
    nodes[path.back()].out = static_cast<int32_t>(id);
    previous = &n;
  }

  // Breadth-first numbering, so that each state's edges lie together and in
  // byte order, and that a state's failure target is numbered before it.
  const size_t count = nodes.size();
  std::vector<uint32_t> child_start(count + 1, 0);
  for (size_t v = 1; v < count; ++v) ++child_start[nodes[v].parent + 1];
  std::partial_sum(child_start.begin(), child_start.end(), child_start.begin());
  std::vector<uint32_t> children(count > 0 ? count - 1 : 0);
  {
    std::vector<uint32_t> fill(child_start.begin(), child_start.end() - 1);
    for (size_t v = 1; v < count; ++v) children[fill[nodes[v].parent]++] = static_cast<uint32_t>(v);
  }
  std::vector<uint32_t> numbered{0}, number_of(count, 0);
  numbered.reserve(count);
  for (size_t k = 0; k < numbered.size(); ++k) {
    const uint32_t v = numbered[k];
    for (uint32_t c = child_start[v]; c < child_start[v + 1]; ++c) {
      number_of[children[c]] = static_cast<uint32_t>(numbered.size());
      numbered.push_back(children[c]);
    }
  }
  states_.resize(count + 1);
  out_.resize(count);
  dict_.assign(count, -1);
  edge_byte_.reserve(count);
  edge_to_.reserve(count);
  for (size_t s = 0; s < count; ++s) {
    const uint32_t v = numbered[s];
    states_[s].edges = static_cast<uint32_t>(edge_byte_.size());
    states_[s].wide = kNoState;
    out_[s] = nodes[v].out;
    if (out_[s] >= 0) ++reporting_;
    for (uint32_t c = child_start[v]; c < child_start[v + 1]; ++c) {
      edge_byte_.push_back(nodes[children[c]].byte);
      edge_to_.push_back(number_of[children[c]]);
    }
    const uint32_t edges = child_start[v + 1] - child_start[v];
    if (edges > kNarrow && edges < 256) {
      states_[s].wide = static_cast<uint32_t>(slots_.size());
      slots_.resize(slots_.size() + 256, 0);
      for (uint32_t e = states_[s].edges; e < edge_byte_.size(); ++e) {
        slots_[states_[s].wide + edge_byte_[e]] = static_cast<uint8_t>(e - states_[s].edges + 1);
      }
    }
  }
  states_[count].edges = static_cast<uint32_t>(edge_byte_.size());
  for (uint32_t e = states_[0].edges; e < states_[1].edges; ++e) root_[edge_byte_[e]] = edge_to_[e];

  // Failure links in breadth-first order: the longest proper suffix of a
  // state's text that is also a state.
  states_[0].fail = 0;
  for (uint32_t s = 0; s < count; ++s) {
    for (uint32_t e = states_[s].edges; e < states_[s + 1].edges; ++e) {
      const uint32_t t = edge_to_[e];
      const uint8_t c = edge_byte_[e];
      uint32_t f = s == 0 ? 0 : states_[s].fail;
      uint32_t target = 0;
      if (s != 0) {
        for (;;) {
          const uint32_t next = f == 0 ? root_[c] : Next(f, c);
          if (next != kNoState && next != 0) {
            target = next;
            break;
          }
          if (f == 0) break;
          f = states_[f].fail;
        }
      }
      states_[t].fail = target;
    }
  }
  for (uint32_t s = 0; s < count; ++s) {
    if (s != 0) {
      const uint32_t f = states_[s].fail;
      dict_[s] = out_[f] >= 0 ? static_cast<int32_t>(f) : dict_[f];
    }
    states_[s].report = out_[s] >= 0 ? static_cast<int32_t>(s) : dict_[s];
  }
}

// The state that `c` leads to from state `s` (not the root) along its own
// edges, or kNoState.
uint32_t StringAutomaton::Next(uint32_t s, uint8_t c) const {
  const State& state = states_[s];
  if (state.wide != kNoState) {
    const uint8_t slot = slots_[state.wide + c];
    return slot == 0 ? kNoState : edge_to_[state.edges + slot - 1];
  }
  const uint32_t end = states_[s + 1].edges;
  if (end - state.edges == 256) return edge_to_[state.edges + c];
  const uint8_t* const bytes = edge_byte_.data();
  for (uint32_t e = state.edges; e < end; ++e) {
    if (bytes[e] == c) return edge_to_[e];
  }
  return kNoState;
}

template <class Mark>
void StringAutomaton::Walk(ByteView raw, Mark mark) const {
  if (reporting_ == 0) return;
  size_t left = reporting_;
  const auto* const begin = reinterpret_cast<const uint8_t*>(raw.data());
  const auto* p = begin;
  const auto* const end = p + raw.size();
  const State* const states = states_.data();
  // Transitions taken lately, by state and byte, with the failure links
  // already followed: a text that keeps taking the same few (as one that
  // nearly matches does) pays one look-up a byte. A miss costs what the
  // automaton's own step costs, so the bound stays.
  struct Memo {
    uint64_t key;  // state << 8 | byte, plus 1; 0 for none
    uint32_t next;
  };
  constexpr size_t kMemo = 512;
  Memo memo[kMemo] = {};
  uint32_t s = 0;
  for (; p < end; ++p) {
    const uint8_t c = upper_[*p];
    if (s == 0) {
      s = root_[c];
    } else {
      const uint64_t key = (uint64_t{s} << 8 | c) + 1;
      Memo& m = memo[(s ^ uint32_t{c} << 1) & (kMemo - 1)];
      if (m.key == key) {
        s = m.next;
      } else {
        uint32_t t = s;
        for (;;) {
          if (t == 0) {
            t = root_[c];
            break;
          }
          const uint32_t next = Next(t, c);
          if (next != kNoState) {
            t = next;
            break;
          }
          t = states[t].fail;
        }
        m = {key, t};
        s = t;
      }
    }
    // Every needle on the chain ends here too; once one is marked, all
    // after it were marked with it, so each is marked once in all.
    for (int32_t r = states[s].report; r >= 0; r = dict_[static_cast<size_t>(r)]) {
      if (!mark(out_[static_cast<size_t>(r)], static_cast<size_t>(p + 1 - begin))) break;
      if (--left == 0) return;
    }
  }
}

void StringAutomaton::Scan(ByteView raw, uint8_t* found) const {
  Walk(raw, [found](int32_t needle, size_t) {
    uint8_t& hit = found[needle];
    if (hit) return false;
    hit = 1;
    return true;
  });
}

void StringAutomaton::FirstEnds(ByteView raw, size_t* end) const {
  Walk(raw, [end](int32_t needle, size_t at) {
    size_t& first = end[needle];
    if (first) return false;
    first = at;
    return true;
  });
}

// --- NeedleSearch: shared parts --------------------------------------------------

NeedleSearch::NeedleSearch(std::vector<std::string> needles, const std::array<uint8_t, 256>& upper)
    : NeedleSearch(std::move(needles), upper, Options()) {}

NeedleSearch::NeedleSearch(std::vector<std::string> needles, const std::array<uint8_t, 256>& upper,
                           Options options)
    : needles_(std::move(needles)),
      upper_(upper),
      kernel_(std::min(options.kernel, BestSearchKernel())),
      filter_max_(kernel_ >= SearchKernel::kAvx2    ? 1024
                  : kernel_ == SearchKernel::kSsse3 ? 256
                                                    : 0),
      budget_per_byte_(options.budget_per_byte),
      automaton_(needles_, upper_) {
  bool produced[256] = {};
  for (int t = 0; t < 256; ++t) {
    const uint8_t u = upper_[static_cast<size_t>(t)];
    produced[u] = true;
    low_nibbles_[u] |= static_cast<uint16_t>(1u << (t & 15));
    high_nibbles_[u] |= static_cast<uint16_t>(1u << (t >> 4));
    ++form_start_[u + 1u];
  }
  for (size_t b = 1; b < form_start_.size(); ++b) form_start_[b] += form_start_[b - 1];
  {
    std::array<uint16_t, 257> fill = form_start_;
    for (int t = 0; t < 256; ++t)
      forms_[fill[upper_[static_cast<size_t>(t)]]++] = static_cast<uint8_t>(t);
  }
  // What a fingerprint byte costs the filter: padding (which fills files)
  // most, then each raw form it has (a letter has two).
  int cost[256];
  for (int b = 0; b < 256; ++b) {
    cost[b] = (b == 0x00 || b == 0xFF || b == 0x20 ? 16 : 0) +
              NibbleCount(low_nibbles_[b]) * NibbleCount(high_nibbles_[b]);
  }
  findable_.resize(needles_.size());
  for (size_t i = 0; i < needles_.size(); ++i) {
    const std::string& n = needles_[i];
    findable_[i] =
        std::all_of(n.begin(), n.end(), [&](char c) { return produced[static_cast<uint8_t>(c)]; });
  }
  // The fingerprints of the data-parallel filter: the four bytes of the
  // needle least like what fills files, and runs of one byte least of all.
  mask_offset_.resize(needles_.size());
  for (size_t i = 0; i < needles_.size(); ++i) {
    const std::string& n = needles_[i];
    size_t best = 0;
    int best_score = INT_MAX;
    for (size_t k = 0; k + 4 <= n.size() && k <= UINT16_MAX; ++k) {
      int score = 0;
      for (size_t j = 0; j < 4; ++j) {
        score += cost[static_cast<uint8_t>(n[k + j])];
        if (j > 0 && n[k + j] == n[k + j - 1]) score += 8;
      }
      if (score < best_score) {
        best_score = score;
        best = k;
      }
    }
    mask_offset_[i] = static_cast<uint16_t>(best);
  }
  // Without sets too large for the data-parallel filter, no scan meets the
  // window filter.
  const auto findable = static_cast<size_t>(std::count(findable_.begin(), findable_.end(), 1));
  group_of_.assign(needles_.size(), UINT8_MAX);
  if (findable > filter_max_) BuildWindowFilter();
}

void NeedleSearch::Scan(ByteView raw, const int32_t* live, size_t count, Scratch* s) const {
  s->marks_.assign(needles_.size(), Scratch::kOther);
  s->live_.clear();
  for (size_t k = 0; k < count; ++k) {
    const auto id = static_cast<size_t>(live[k]);
    if (s->marks_[id] == Scratch::kOther && findable_[id] && needles_[id].size() <= raw.size()) {
      s->marks_[id] = Scratch::kLive;
      s->live_.push_back(live[k]);
    }
  }
  size_t left = s->live_.size();
  if (left == 0) return;
  // Comparisons allowed before the automaton takes over: a multiple of the
  // text passed, and a little more, so that short texts never need it.
  Budget budget{budget_per_byte_, 4096};
  bool within = false;
  if (budget_per_byte_ > 0) {
    if (left <= filter_max_) {
      within = MaskScan(raw, s, &left, &budget);
    } else if (left <= kWindowMaxNeedles) {
      within = WindowScan(raw, s, &left, &budget);
    }
  }
  if (within) return;
  // A text that keeps nearly matching: the automaton, one step per byte.
  // It marks a needle's suffixes with it, in memory of its own.
  s->automaton_found_.assign(needles_.size(), 0);
  automaton_.Scan(raw, s->automaton_found_.data());
  for (const int32_t id : s->live_) {
    const auto i = static_cast<size_t>(id);
    s->marks_[i] = s->automaton_found_[i] ? Scratch::kFound : Scratch::kLive;
  }
}

// --- the window filter ------------------------------------------------------------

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

// --- the data-parallel filter -----------------------------------------------------
//
// Each live needle has a fingerprint, four of its bytes (or all of a
// shorter one), and a bucket (one of eight). For each fingerprint byte k
// the scan holds two 16-entry tables: the buckets whose fingerprints admit a
// given low nibble at k, and those that admit a given high nibble. A text
// position p may start a fingerprint of bucket b only when, for every k, the
// bytes at p + k pass both tables for b: a byte shuffle looks up 16 or 32
// positions at once. Positions that pass are checked against the bucket's
// needles.

void NeedleSearch::MakeMasks(Scratch* s) const {
  // The tables hold 128 entries by a byte's low seven bits on AVX-512,
  // else 16 by its low and 16 by its high nibble.
  const bool wide = kernel_ == SearchKernel::kAvx512;
  constexpr size_t width = 4;
  const std::vector<uint16_t>& offsets = mask_offset_;
  std::vector<Scratch::Candidate>& c = s->candidates_;
  c.clear();
  for (const int32_t id : s->live_) {
    const std::string& n = needles_[static_cast<size_t>(id)];
    Scratch::Candidate e{static_cast<uint32_t>(id),
                         offsets[static_cast<size_t>(id)],
                         static_cast<uint32_t>(n.size()),
                         0,
                         0,
                         0};
    const size_t bytes = std::min<size_t>(4, n.size() - e.offset);
    std::memcpy(&e.print, n.data() + e.offset, bytes);
    std::memset(&e.print_mask, 0xFF, bytes);
    e.short_print = n.size() - e.offset < width;
    c.push_back(e);
  }
  // Needles shorter than a fingerprint admit everything past their end;
  // they share a bucket of their own so as not to weaken the others. The
  // rest go to buckets in order of their fingerprints, so that fingerprints
  // alike share a bucket and its tables admit few bytes.
  auto key = [](const Scratch::Candidate& e) {
    return std::pair(e.short_print, __builtin_bswap32(e.print));
  };
  std::sort(c.begin(), c.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  const size_t shorts = static_cast<size_t>(
      std::count_if(c.begin(), c.end(), [](const auto& e) { return e.short_print; }));
  const size_t longs = c.size() - shorts;
  const size_t long_buckets = longs == 0 ? 0 : (shorts > 0 ? 7 : 8);
  std::vector<uint8_t> bucket(c.size());
  for (size_t k = 0; k < c.size(); ++k) {
    bucket[k] = static_cast<uint8_t>(k < longs ? k * long_buckets / longs : 7);
  }
  // The long fingerprints by their first four bytes, for the check of a
  // position: equal ones lie together, and the table holds the first of
  // each.
  size_t slots = 64;
  while (slots < 4 * longs) slots *= 2;
  s->print_slots_.assign(slots, 0);
  s->print_shift_ = static_cast<uint32_t>(32 - std::countr_zero(slots));
  s->longs_ = static_cast<uint32_t>(longs);
  for (size_t k = 0; k < longs; ++k) {
    if (k > 0 && c[k].print == c[k - 1].print) continue;
    uint32_t h = (c[k].print * 0x9E3779B1u) >> s->print_shift_;
    while (s->print_slots_[h] != 0) h = (h + 1) & static_cast<uint32_t>(slots - 1);
    s->print_slots_[h] = static_cast<uint32_t>(k + 1);
  }
  s->long_buckets_ = static_cast<uint8_t>((1u << long_buckets) - 1);
  uint32_t* const start = s->bucket_start_;
  std::fill(start, start + 9, 0);
  for (size_t k = 0; k < c.size(); ++k) ++start[bucket[k] + 1];
  for (int b = 1; b < 9; ++b) start[b] += start[b - 1];
  // The tables: for each fingerprint byte, the buckets that admit a raw
  // byte (by its low seven bits), or its low and its high nibble.
  if (wide) {
    std::memset(s->seven_, 0, sizeof s->seven_);
  } else {
    std::memset(s->low_, 0, sizeof s->low_);
    std::memset(s->high_, 0, sizeof s->high_);
  }
  for (size_t k = 0; k < c.size(); ++k) {
    const Scratch::Candidate& e = c[k];
    const std::string& n = needles_[e.id];
    const auto bit = static_cast<uint8_t>(1u << bucket[k]);
    for (size_t j = 0; j < width; ++j) {
      const bool in_print = e.offset + j < n.size();
      const auto b = in_print ? static_cast<uint8_t>(n[e.offset + j]) : uint8_t{0};
      if (wide) {
        if (!in_print) {
          for (uint8_t& entry : s->seven_[j]) entry |= bit;
        } else {
          for (uint32_t f = form_start_[b]; f < form_start_[b + 1]; ++f) {
            s->seven_[j][forms_[f] & 127] |= bit;
          }
        }
      } else {
        const uint16_t lows = in_print ? low_nibbles_[b] : 0xFFFF;
        const uint16_t highs = in_print ? high_nibbles_[b] : 0xFFFF;
        for (int v = 0; v < 16; ++v) {
          if ((lows >> v) & 1) s->low_[j][v] |= bit;
          if ((highs >> v) & 1) s->high_[j][v] |= bit;
        }
      }
    }
  }
}

namespace {

// Checks the positions that the data-parallel filter lets through: the
// long fingerprints by a look-up of the four bytes there, the short ones
// (of needles under four bytes) in turn.
class MaskChecker {
 public:
  struct Plan {
    const uint32_t* bucket_start;
    const uint32_t* slots;  // print table: first candidate + 1, or 0
    uint32_t slot_mask;
    uint32_t shift;
    uint32_t longs;
    uint8_t long_buckets;
  };

  MaskChecker(ByteView raw, const std::string* needles, const std::array<uint8_t, 256>& upper,
              const Plan& plan, const void* candidates, uint8_t* marks, size_t left,
              size_t per_byte, size_t slack, size_t spent)
      : text_(reinterpret_cast<const uint8_t*>(raw.data())),
        n_(raw.size()),
        needles_(needles),
        upper_(upper.data()),
        plan_(plan),
        candidates_(candidates),
        marks_(marks),
        left_(left),
        per_byte_(per_byte),
        slack_(slack),
        spent_(spent) {}

  const uint8_t* text() const { return text_; }
  size_t size() const { return n_; }
  size_t left() const { return left_; }
  size_t spent() const { return spent_; }
  bool over_budget() const { return over_; }

  // Position p may start the fingerprints of the buckets in `buckets`;
  // false once the scan is to stop (everything found, or the budget spent).
  template <class Candidate>
  bool Check(size_t p, uint32_t buckets) {
    const auto* const all = static_cast<const Candidate*>(candidates_);
    uint32_t window = 0;
    for (size_t j = 0; j < 4 && p + j < n_; ++j)
      window |= uint32_t{upper_[text_[p + j]]} << (8 * j);
    ++spent_;  // the position itself
    if ((buckets & plan_.long_buckets) != 0 && p + 4 <= n_) {
      uint32_t h = (window * 0x9E3779B1u) >> plan_.shift;
      for (uint32_t slot; (slot = plan_.slots[h]) != 0; h = (h + 1) & plan_.slot_mask) {
        if (all[slot - 1].print != window) continue;
        for (uint32_t k = slot - 1; k < plan_.longs && all[k].print == window; ++k) {
          if (!Verify(all[k], p)) return false;
        }
        break;
      }
    }
    if ((buckets & ~plan_.long_buckets) != 0) {
      for (uint32_t k = plan_.longs, end = plan_.bucket_start[8]; k < end; ++k) {
        const Candidate& e = all[k];
        if ((window & e.print_mask) == e.print && !Verify(e, p)) return false;
      }
    }
    return spent_ <= per_byte_ * p + slack_ || Stop(true);
  }

 private:
  template <class Candidate>
  bool Verify(const Candidate& e, size_t p) {
    if (marks_[e.id] != 0 || p < e.offset) return true;
    const size_t start = p - e.offset;
    if (e.length > n_ - start) return true;
    const std::string& needle = needles_[e.id];
    size_t j = 0;
    while (j < e.length && upper_[text_[start + j]] == static_cast<uint8_t>(needle[j])) ++j;
    spent_ += j + 1;
    if (j < e.length) return true;
    marks_[e.id] = 1;
    return --left_ != 0 || Stop(false);
  }

  bool Stop(bool over) {
    over_ = over;
    return false;
  }

  const uint8_t* text_;
  size_t n_;
  const std::string* needles_;
  const uint8_t* upper_;
  Plan plan_;
  const void* candidates_;
  uint8_t* marks_;
  size_t left_;
  size_t per_byte_;
  size_t slack_;
  size_t spent_;
  bool over_ = false;
};

#ifdef SORN_X86_KERNELS

// How far ahead of its position a scan asks for the text: contents just
// read are in memory rather than in the caches, and the scan outruns what
// the processor fetches for it by itself.
constexpr size_t kPrefetch = 4096;

// 32 positions a step, eight buckets. (Helpers, not lambdas: the target
// applies to a function's own body only.)
#define SORN_AVX2 __attribute__((target("avx2"), always_inline)) inline

struct Avx2Tables {
  __m256i lo[4], hi[4];
};

SORN_AVX2 __m256i Avx2Step(const Avx2Tables& t, const uint8_t* q) {
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  __m256i r = _mm256_set1_epi8(-1);
  for (int k = 0; k < 4; ++k) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + k));
    const __m256i l = _mm256_shuffle_epi8(t.lo[k], _mm256_and_si256(v, nibble));
    const __m256i h =
        _mm256_shuffle_epi8(t.hi[k], _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    r = _mm256_and_si256(r, _mm256_and_si256(l, h));
  }
  return r;
}

template <class Candidate>
SORN_AVX2 bool Avx2Report(__m256i r, size_t p, uint32_t valid, MaskChecker* check) {
  alignas(32) uint8_t lanes[32];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), r);
  uint32_t hits =
      ~static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(r, _mm256_setzero_si256())));
  for (hits &= valid; hits != 0; hits &= hits - 1) {
    const int j = std::countr_zero(hits);
    if (!check->Check<Candidate>(p + static_cast<size_t>(j), lanes[j])) return false;
  }
  return true;
}

template <class Candidate>
__attribute__((target("avx2"))) void MaskScanAvx2(const uint8_t (*low)[16],
                                                  const uint8_t (*high)[16], MaskChecker* check) {
  Avx2Tables t;
  for (int k = 0; k < 4; ++k) {
    t.lo[k] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(low[k])));
    t.hi[k] =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(high[k])));
  }
  const uint8_t* const text = check->text();
  const size_t n = check->size();
  size_t p = 0;
  for (; p + 32 + 3 <= n; p += 32) {
    _mm_prefetch(reinterpret_cast<const char*>(text + std::min(p + kPrefetch, n - 1)), _MM_HINT_T0);
    const __m256i r = Avx2Step(t, text + p);
    if (!_mm256_testz_si256(r, r) && !Avx2Report<Candidate>(r, p, ~0u, check)) return;
  }
  // The last positions, from a copy with zeros behind the text.
  for (; p < n; p += 32) {
    alignas(32) uint8_t tail[64] = {};
    std::memcpy(tail, text + p, std::min<size_t>(n - p, 35));
    const uint32_t valid = n - p >= 32 ? ~0u : (1u << (n - p)) - 1;
    if (!Avx2Report<Candidate>(Avx2Step(t, tail), p, valid, check)) return;
  }
}

// 64 positions a step, eight buckets, each fingerprint byte looked up by
// its low seven bits in a table of 128 (VBMI's two-table permute): one
// look-up where the nibble tables take two and the nibbles' making.
#define SORN_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi"), always_inline)) inline

struct Avx512Tables {
  __m512i low[4], high[4];  // entries 0-63 and 64-127
};

SORN_AVX512 __m512i Avx512Step(const Avx512Tables& t, const uint8_t* q) {
  __m512i r = _mm512_permutex2var_epi8(t.low[0], _mm512_loadu_si512(q), t.high[0]);
  for (int k = 1; k < 4; ++k) {
    const __m512i v = _mm512_loadu_si512(q + k);
    r = _mm512_and_si512(r, _mm512_permutex2var_epi8(t.low[k], v, t.high[k]));
  }
  return r;
}

template <class Candidate>
SORN_AVX512 bool Avx512Report(__m512i r, size_t p, uint64_t valid, MaskChecker* check) {
  alignas(64) uint8_t lanes[64];
  _mm512_store_si512(lanes, r);
  for (uint64_t hits = _mm512_test_epi8_mask(r, r) & valid; hits != 0; hits &= hits - 1) {
    const int j = std::countr_zero(hits);
    if (!check->Check<Candidate>(p + static_cast<size_t>(j), lanes[j])) return false;
  }
  return true;
}

template <class Candidate>
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void MaskScanAvx512(
    const uint8_t (*seven)[128], MaskChecker* check) {
  Avx512Tables t;
  for (int k = 0; k < 4; ++k) {
    t.low[k] = _mm512_loadu_si512(seven[k]);
    t.high[k] = _mm512_loadu_si512(seven[k] + 64);
  }
  const uint8_t* const text = check->text();
  const size_t n = check->size();
  size_t p = 0;
  for (; p + 64 + 3 <= n; p += 64) {
    _mm_prefetch(reinterpret_cast<const char*>(text + std::min(p + kPrefetch, n - 1)), _MM_HINT_T0);
    const __m512i r = Avx512Step(t, text + p);
    if (_mm512_test_epi8_mask(r, r) != 0 && !Avx512Report<Candidate>(r, p, ~uint64_t{0}, check))
      return;
  }
  // The last positions, from a copy with zeros behind the text.
  for (; p < n; p += 64) {
    alignas(64) uint8_t tail[128] = {};
    std::memcpy(tail, text + p, std::min<size_t>(n - p, 67));
    const uint64_t valid = n - p >= 64 ? ~uint64_t{0} : (uint64_t{1} << (n - p)) - 1;
    if (!Avx512Report<Candidate>(Avx512Step(t, tail), p, valid, check)) return;
  }
}

// 16 positions a step, eight buckets.
#define SORN_SSSE3 __attribute__((target("ssse3"), always_inline)) inline

struct Ssse3Tables {
  __m128i lo[4], hi[4];
};

SORN_SSSE3 __m128i Ssse3Step(const Ssse3Tables& t, const uint8_t* q) {
  const __m128i nibble = _mm_set1_epi8(0x0F);
  __m128i r = _mm_set1_epi8(-1);
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + k));
    const __m128i l = _mm_shuffle_epi8(t.lo[k], _mm_and_si128(v, nibble));
    const __m128i h = _mm_shuffle_epi8(t.hi[k], _mm_and_si128(_mm_srli_epi16(v, 4), nibble));
    r = _mm_and_si128(r, _mm_and_si128(l, h));
  }
  return r;
}

template <class Candidate>
SORN_SSSE3 bool Ssse3Report(__m128i r, size_t p, uint32_t valid, MaskChecker* check) {
  alignas(16) uint8_t lanes[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), r);
  uint32_t hits =
      ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(r, _mm_setzero_si128()))) & 0xFFFF;
  for (hits &= valid; hits != 0; hits &= hits - 1) {
    const int j = std::countr_zero(hits);
    if (!check->Check<Candidate>(p + static_cast<size_t>(j), lanes[j])) return false;
  }
  return true;
}

template <class Candidate>
__attribute__((target("ssse3"))) void MaskScanSsse3(const uint8_t (*low)[16],
                                                    const uint8_t (*high)[16], MaskChecker* check) {
  Ssse3Tables t;
  for (int k = 0; k < 4; ++k) {
    t.lo[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(low[k]));
    t.hi[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(high[k]));
  }
  const uint8_t* const text = check->text();
  const size_t n = check->size();
  size_t p = 0;
  for (; p + 16 + 3 <= n; p += 16) {
    _mm_prefetch(reinterpret_cast<const char*>(text + std::min(p + kPrefetch, n - 1)), _MM_HINT_T0);
    const __m128i r = Ssse3Step(t, text + p);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(r, _mm_setzero_si128())) != 0xFFFF &&
        !Ssse3Report<Candidate>(r, p, ~0u, check))
      return;
  }
  for (; p < n; p += 16) {
    alignas(16) uint8_t tail[32] = {};
    std::memcpy(tail, text + p, std::min<size_t>(n - p, 19));
    const uint32_t valid = n - p >= 16 ? ~0u : (1u << (n - p)) - 1;
    if (!Ssse3Report<Candidate>(Ssse3Step(t, tail), p, valid, check)) return;
  }
}

#undef SORN_AVX512
#undef SORN_AVX2
#undef SORN_SSSE3

#endif  // SORN_X86_KERNELS

}  // namespace

bool NeedleSearch::MaskScan(ByteView raw, Scratch* s, size_t* left, Budget* budget) const {
  MakeMasks(s);
  const MaskChecker::Plan plan{s->bucket_start_,
                               s->print_slots_.data(),
                               static_cast<uint32_t>(s->print_slots_.size() - 1),
                               s->print_shift_,
                               s->longs_,
                               s->long_buckets_};
  MaskChecker check(raw, needles_.data(), upper_, plan, s->candidates_.data(), s->marks_.data(),
                    *left, budget->per_byte, budget->slack, budget->spent);
#ifdef SORN_X86_KERNELS
  if (kernel_ == SearchKernel::kAvx512) {
    MaskScanAvx512<Scratch::Candidate>(s->seven_, &check);
  } else if (kernel_ == SearchKernel::kAvx2) {
    MaskScanAvx2<Scratch::Candidate>(s->low_, s->high_, &check);
  } else {
    MaskScanSsse3<Scratch::Candidate>(s->low_, s->high_, &check);
  }
#endif
  *left = check.left();
  budget->spent = check.spent();
  return !check.over_budget();
}

}  // namespace sorn
