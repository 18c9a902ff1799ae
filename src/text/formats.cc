#include "text/formats.h"

namespace sorn::text {

TextFormat PlainText(Encoding encoding) {
  std::string_view id = "text-8bit";
  switch (encoding) {
    case Encoding::kAscii:
      id = "text-ascii";
      break;
    case Encoding::kUtf8:
      id = "text-utf8";
      break;
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be:
      id = "text-utf16";
      break;
    case Encoding::kUtf32Le:
    case Encoding::kUtf32Be:
      id = "text-utf32";
      break;
    case Encoding::kEbcdic:
      id = "text-ebcdic";
      break;
    case Encoding::kBinary:
    case Encoding::kIso8859:
    case Encoding::kWindows1252:
      break;
  }
  const std::string_view type = encoding == Encoding::kBinary ? EncodingTextType(Encoding::kIso8859)
                                                              : EncodingTextType(encoding);
  return {id, type, "TXT", "text/plain"};
}

}  // namespace sorn::text
