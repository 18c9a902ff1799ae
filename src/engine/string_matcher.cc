#include "engine/string_matcher.h"

#include <deque>

namespace sorn {

StringAutomaton::StringAutomaton(const std::vector<std::string>& needles,
                                 const uint8_t (&upper)[256], size_t max_cells) {
  // Input classes: one for every byte value that some needle holds, class 0
  // for everything else. A needle byte that upper-casing never produces (a
  // lower-case letter) gets a class that no input reaches.
  int needle_class[256];
  for (int& c : needle_class) c = 0;
  size_t total = 0;
  for (const std::string& n : needles) {
    total += n.size();
    for (unsigned char b : n) {
      if (needle_class[b] == 0) needle_class[b] = static_cast<int>(classes_++);
    }
  }
  for (int b = 0; b < 256; ++b) class_of_[b] = static_cast<uint8_t>(needle_class[upper[b]]);
  const size_t max_states = total + 1;
  if (classes_ > 256 || max_states > max_cells / classes_) return;

  // The trie, with 0 as "no edge yet" (state 0 is the root, never a child).
  next_.assign(classes_, 0);
  out_.assign(1, -1);
  for (size_t i = 0; i < needles.size(); ++i) {
    uint32_t s = 0;
    for (unsigned char b : needles[i]) {
      const size_t cell = static_cast<size_t>(s) * classes_ + static_cast<size_t>(needle_class[b]);
      if (next_[cell] == 0) {
        next_[cell] = static_cast<uint32_t>(out_.size());
        out_.push_back(-1);
        next_.resize(next_.size() + classes_, 0);
      }
      s = next_[cell];
    }
    out_[s] = static_cast<int32_t>(i);
  }

  // Breadth-first: failure links, dictionary links and the full transition
  // function, so the scan takes exactly one table step per byte.
  const size_t states = out_.size();
  std::vector<uint32_t> fail(states, 0);
  dict_.assign(states, -1);
  std::deque<uint32_t> queue;
  for (uint32_t c = 0; c < classes_; ++c) {
    const uint32_t child = next_[c];
    if (child != 0) queue.push_back(child);  // fail = root
  }
  // Class 0 matches no needle byte: every state goes to the root on it.
  while (!queue.empty()) {
    const uint32_t s = queue.front();
    queue.pop_front();
    const uint32_t f = fail[s];
    dict_[s] = out_[f] >= 0 ? static_cast<int32_t>(f) : dict_[f];
    for (uint32_t c = 1; c < classes_; ++c) {
      const size_t cell = static_cast<size_t>(s) * classes_ + c;
      const uint32_t via_fail = next_[static_cast<size_t>(f) * classes_ + c];
      if (next_[cell] != 0) {
        fail[next_[cell]] = via_fail;
        queue.push_back(next_[cell]);
      } else {
        next_[cell] = via_fail;
      }
    }
    next_[static_cast<size_t>(s) * classes_] = 0;
  }
  terminal_.resize(states);
  for (size_t s = 0; s < states; ++s) terminal_[s] = out_[s] >= 0 || dict_[s] >= 0;
  usable_ = true;
}

void StringAutomaton::Scan(ByteView raw, std::vector<uint8_t>* found) const {
  uint8_t* const hit = found->data();
  const uint32_t* const next = next_.data();
  const uint8_t* p = reinterpret_cast<const uint8_t*>(raw.data());
  const uint8_t* const end = p + raw.size();
  size_t s = 0;
  for (; p < end; ++p) {
    s = next[s * classes_ + class_of_[*p]];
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

}  // namespace sorn
