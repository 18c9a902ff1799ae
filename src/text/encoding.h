// How the bytes of a sample are text: the encoding (by a byte-order mark,
// the shape of wide text, UTF-8's rules or an 8-bit code page), the text
// decoded to UTF-8 where it was wide, and its line endings.
#ifndef SORN_TEXT_ENCODING_H_
#define SORN_TEXT_ENCODING_H_

#include <optional>
#include <string>
#include <string_view>

namespace sorn::text {

enum class Encoding {
  kBinary,
  kAscii,
  kUtf8,
  kUtf16Le,
  kUtf16Be,
  kUtf32Le,
  kUtf32Be,
  kIso8859,
  kWindows1252,
  kEbcdic,
};

// The charset name records and --mime-encoding print ("us-ascii", "utf-8",
// "utf-16le", ..., "iso-8859-1", "windows-1252", "ebcdic"; "binary").
std::string_view EncodingName(Encoding e);
// The encoding that EncodingName names; nothing for another name.
std::optional<Encoding> EncodingByName(std::string_view name);
// What plain text of the encoding is called ("ASCII text", "UTF-8 text",
// "UTF-16LE text", "ISO-8859 text"...; "" for binary).
std::string_view EncodingTextType(Encoding e);

struct DecodedSample {
  bool text = false;
  Encoding encoding = Encoding::kBinary;
  bool bom = false;  // a byte-order mark opens the text
  // The text after its mark, as UTF-8 for wide encodings (held in
  // `storage`), else a view of the sample.
  std::string_view text_view;
  std::string storage;
};

// Decides the encoding of `sample`; text holds no control bytes other than
// tab, line feed, vertical tab, form feed, carriage return and escape.
// `text_view` may point into `sample` or into the result's own storage.
void DecodeSample(std::string_view sample, DecodedSample* out);

// "LF", "CRLF", "CR", "mixed", or "" for text without a line ending.
std::string_view LineEndings(std::string_view t);

}  // namespace sorn::text

#endif  // SORN_TEXT_ENCODING_H_
