/*
 * Scores a text against each allowed format with a linear model over hashed tokens. The text is
 * split into tokens; each token, and each pair of neighbours, selects a bucket, and the weight
 * rows of the buckets present are summed per format. The sums are scaled, turned into
 * probabilities, and the best two formats kept. On request, the same weights are read again to
 * name the tokens that favoured the winner.
 */
#include "text/model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sorn::text {
namespace {

constexpr uint32_t kStart = 0x9E3779B9u;  // the "token" before the first

// Bytes from 0x80 up count as word bytes, so a multi-byte UTF-8 character is not split into
// several tokens.
bool WordByte(unsigned char b) {
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' ||
         b >= 0x80;
}

bool Space(unsigned char b) { return b == ' ' || b == '\t' || b == '\r' || b == '\v' || b == '\f'; }

uint32_t Fnv1a(std::string_view s) {
  uint32_t h = 0x811C9DC5u;
  for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 0x01000193u;
  return h;
}

// Callers keep only the low bits, so the high ones are folded down first. The weights are stored
// by bucket: a change to the hashes or the token rules would select the wrong rows.
uint32_t Mix(uint32_t x) {
  x = (x ^ (x >> 16)) * 0x7FEB352Du;
  x = (x ^ (x >> 15)) * 0x846CA68Bu;
  return x ^ (x >> 16);
}

// The tokens of text_features.py, in order.
template <typename F>
void Tokens(std::string_view t, F&& each) {
  size_t i = 0;
  while (i < t.size()) {
    const auto b = static_cast<unsigned char>(t[i]);
    size_t end = i + 1;
    // A newline is a token and takes one following tab with it, so an indented line differs from a
    // flush one. Other blanks only separate: "a = b" gives a, = and b.
    if (b == '\n') {
      if (end < t.size() && t[end] == '\t') ++end;
    } else if (WordByte(b)) {
      while (end < t.size() && WordByte(static_cast<unsigned char>(t[end]))) ++end;
    } else if (Space(b)) {
      ++i;
      continue;
    }
    each(t.substr(i, end - i));
    i = end;
  }
}

struct Present {
  uint32_t bucket;
  std::string_view token;
  std::string_view before;  // empty for a single token's feature
};

}  // namespace

int ModelFormatIndex(std::string_view id) {
  for (int k = 0; k < kModelTable.formats; ++k) {
    if (id == kModelTable.names[k].id) return k;
  }
  return -1;
}

ModelFormats AllModelFormats() {
  ModelFormats all;
  for (int k = 0; k < kModelTable.formats; ++k) all.set(static_cast<size_t>(k));
  return all;
}

ModelGuess GuessTextFormat(std::string_view text, const ModelFormats& allowed, bool explain) {
  const ModelTable& m = kModelTable;
  const auto formats = static_cast<size_t>(m.formats);
  // Masking equals a modulus only for a power of two, so the table's bucket count must be one, and
  // at least 64 for the bitmap below.
  const uint32_t mask = static_cast<uint32_t>(m.buckets) - 1;
  text = text.substr(0, kModelBytes);

  // The buckets present, each once.
  std::vector<uint64_t> seen(static_cast<size_t>(m.buckets) / 64, 0);
  std::vector<Present> present;
  present.reserve(text.size() / 2 + 8);
  auto add = [&](uint32_t bucket, std::string_view token, std::string_view before) {
    uint64_t& word = seen[bucket >> 6];
    const uint64_t bit = uint64_t{1} << (bucket & 63);
    // A feature counts once however often it occurs. If two features fall in one bucket, the first
    // is the one an explanation names.
    if (word & bit) return;
    word |= bit;
    present.push_back({bucket, token, before});
  };
  uint32_t prev = kStart;
  std::string_view prev_token;
  Tokens(text, [&](std::string_view token) {
    const uint32_t h = Fnv1a(token);
    add(Mix(h) & mask, token, {});
    add(Mix((prev * 0x01000193u + h) ^ 0x5BD1E995u) & mask, token,
        prev == kStart ? std::string_view("^") : prev_token);
    prev = h;
    prev_token = token;
  });

  std::array<int32_t, kModelMaxFormats> sum{};
  for (const Present& p : present) {
    const int8_t* w = kModelWeights + static_cast<size_t>(p.bucket) * formats;
    // The sum fits easily: 4096 bytes give at most 8192 features, and 8192 * 128 is about a
    // million.
    for (size_t k = 0; k < formats; ++k) sum[k] += w[k];
  }
  // Keeps long texts from scoring higher by size alone: 100 buckets give a factor of 0.1. With no
  // tokens, only the biases decide.
  const float inv = present.empty() ? 0.0f : 1.0f / std::sqrt(static_cast<float>(present.size()));
  std::array<float, kModelMaxFormats> z{};
  float top = -1e30f;
  for (size_t k = 0; k < formats; ++k) {
    if (k != 0 && !allowed.test(k)) continue;
    z[k] = static_cast<float>(sum[k]) * m.scale[k] * inv + m.bias[k];
    top = std::max(top, z[k]);
  }
  float total = 0;
  int best = -1, second = -1;
  for (size_t k = 0; k < formats; ++k) {
    if (k != 0 && !allowed.test(k)) continue;
    // Subtracting the top score keeps each exponential at 1 or below, so none overflows. Scores 2,
    // 1 and 0 add up to 1 + 0.368 + 0.135 = 1.503, which gives the winner 0.665.
    total += std::exp(z[k] - top);
    const int ki = static_cast<int>(k);
    // A displaced winner becomes the runner-up: scores 1, 3, 2 end with best 1 and second 2. On a
    // tie the lower index stays ahead.
    if (best < 0 || z[k] > z[static_cast<size_t>(best)]) {
      second = best;
      best = ki;
    } else if (second < 0 || z[k] > z[static_cast<size_t>(second)]) {
      second = ki;
    }
  }
  ModelGuess g;
  g.format = best;
  g.id = m.names[best].id;
  for (size_t k = 0; k < formats; ++k) {
    if (k == 0 || allowed.test(k)) g.probability[k] = std::exp(z[k] - top) / total;
  }
  g.confidence = g.probability[static_cast<size_t>(best)];
  // When only plain text is allowed, the runner-up is the winner itself; each lead below is then
  // zero and no feature is listed.
  g.runner_up = second < 0 ? 0 : second;
  g.sure = best != 0 && g.confidence >= m.threshold;
  if (!explain) return g;

  // What pushed the winner over the runner-up most.
  const auto b = static_cast<size_t>(best), r = static_cast<size_t>(g.runner_up);
  std::vector<std::pair<float, const Present*>> lead;
  lead.reserve(present.size());
  for (const Present& p : present) {
    const int8_t* w = kModelWeights + static_cast<size_t>(p.bucket) * formats;
    // The biases are left out because no token causes them; the leads add up to the rest of the
    // gap between the two scores.
    lead.emplace_back((w[b] * m.scale[b] - w[r] * m.scale[r]) * inv, &p);
  }
  const size_t n = std::min(lead.size(), g.features.size());
  std::partial_sort(lead.begin(), lead.begin() + static_cast<std::ptrdiff_t>(n), lead.end(),
                    [](const auto& x, const auto& y) { return x.first > y.first; });
  for (size_t i = 0; i < n && lead[i].first > 0; ++i) {
    // The views point into the caller's text, so the result takes copies that can outlive it.
    g.features[i] = {std::string(lead[i].second->token), std::string(lead[i].second->before),
                     lead[i].first};
    g.feature_count = static_cast<int>(i) + 1;
  }
  return g;
}

}  // namespace sorn::text
