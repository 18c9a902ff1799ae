// Which road a scan takes: the data-parallel filter, the window filter or
// the automaton, by the set's size, the processor and the budget.
#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/search/needle_search.h"
#include "platform/platform.h"

namespace sorn {
namespace {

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
#elif defined(SORN_WASM_KERNELS)
  return SearchKernel::kSsse3;  // its 16 lanes in WebAssembly's SIMD
#endif
  return SearchKernel::kPortable;
}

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
      budget_per_byte_(options.budget_per_byte) {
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

const StringAutomaton& NeedleSearch::Automaton() const {
  std::call_once(automaton_once_, [this] {
    automaton_ = std::make_unique<const StringAutomaton>(needles_, upper_);
  });
  return *automaton_;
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
  Automaton().Scan(raw, s->automaton_found_.data());
  for (const int32_t id : s->live_) {
    const auto i = static_cast<size_t>(id);
    s->marks_[i] = s->automaton_found_[i] ? Scratch::kFound : Scratch::kLive;
  }
}

}  // namespace sorn
