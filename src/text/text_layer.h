// The text layer: for bytes that the pack's patterns cannot name (data,
// source code, markup, text encodings of binary data), whether they are
// text, in which encoding and with which line endings, and which text
// format their structure shows. Bounded in work: it looks at a sample of at
// most kTextSampleBytes, once.
#ifndef SORN_TEXT_TEXT_LAYER_H_
#define SORN_TEXT_TEXT_LAYER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/encoding.h"
#include "text/formats.h"
#include "text/model.h"

namespace sorn {

// What the layer reads of contents: their first bytes.
inline constexpr size_t kTextSampleBytes = size_t{8} * 1024;
// How much of it the tests of structure look at (JSON is validated over the
// whole sample).
inline constexpr size_t kStructureBytes = size_t{4} * 1024;

struct TextVerdict {
  bool text = false;
  text::Encoding encoding = text::Encoding::kBinary;
  bool bom = false;               // a byte-order mark opens the text
  std::string_view line_endings;  // "LF", "CRLF", "CR", "mixed", or "" (one line)
  TextFormat format;              // when text
  // How the format was decided: 1 by an exact check of structure (a
  // byte-order mark, valid JSON, a "#!" line, markup), else the learned
  // model's calibrated probability of it; negative when neither vouches
  // for it (a structure test the model does not know).
  float confidence = 1.0f;
  bool model_ran = false;
  text::ModelGuess model;  // when model_ran: the model's first format and why
  // What named the format, as a phrase ("a JSON validation of the sample",
  // "its #! line"); empty when no test of structure held (plain text).
  std::string_view rule;
};

// Looks at `sample`, the first bytes of contents of `size` bytes (the
// whole contents when sample.size() == size).
// With explain, the model's deciding features are kept.
TextVerdict ClassifyText(std::string_view sample, uint64_t size, bool explain = false);

}  // namespace sorn

#endif  // SORN_TEXT_TEXT_LAYER_H_
