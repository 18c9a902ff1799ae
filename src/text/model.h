// The text layer's learned model: which text format a text is, with a
// calibrated confidence, among the formats the exact checks leave open.
// A multinomial logistic regression over hashed token features of the first
// kModelBytes (scripts/text_features.py describes them; scripts/
// train-text-model trains the table). No allocation beyond a small vector;
// bounded by kModelBytes.
#ifndef SORN_TEXT_MODEL_H_
#define SORN_TEXT_MODEL_H_

#include <array>
#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

#include "text/model_table.h"

namespace sorn::text {

inline constexpr size_t kModelBytes = 4096;

using ModelFormats = std::bitset<kModelMaxFormats>;

// A feature that decided: its token (and the token before it, for a pair)
// and how much it favoured the winner over the runner-up.
struct ModelFeature {
  std::string token;
  std::string before;  // empty for a single token
  float weight = 0;
};

struct ModelGuess {
  int format = 0;        // index in kModelTable; 0 is plain text
  std::string_view id;   // kModelTable.names[format].id
  float confidence = 0;  // calibrated probability of `format`
  int runner_up = 0;
  bool sure = false;  // a format, not plain text, at the table's threshold or above
  std::array<float, kModelMaxFormats> probability{};  // of every allowed format
  std::array<ModelFeature, 5> features;               // when explain was asked
  int feature_count = 0;
};

// The index of a format identifier in the table, or -1.
int ModelFormatIndex(std::string_view id);
// Every format of the table.
ModelFormats AllModelFormats();

// Classifies `text` (UTF-8 or ASCII; only its first kModelBytes are read)
// among `allowed` (plain text is always allowed). With explain, the
// features that decided are filled in.
ModelGuess GuessTextFormat(std::string_view text, const ModelFormats& allowed, bool explain);

}  // namespace sorn::text

#endif  // SORN_TEXT_MODEL_H_
