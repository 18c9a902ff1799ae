#include "engine/search/automaton.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <numeric>

namespace sorn {
namespace {

constexpr uint32_t kNoState = UINT32_MAX;

}  // namespace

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

}  // namespace sorn
