#include "text/encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "text/ascii.h"
#include "text/text_codec.h"

namespace sorn::text {
namespace {

struct EncodingRow {
  Encoding encoding;
  std::string_view name;
  std::string_view text_type;
};
constexpr std::array<EncodingRow, 10> kEncodings = {{
    {Encoding::kBinary, "binary", ""},
    {Encoding::kAscii, "us-ascii", "ASCII text"},
    {Encoding::kUtf8, "utf-8", "UTF-8 text"},
    {Encoding::kUtf16Le, "utf-16le", "UTF-16LE text"},
    {Encoding::kUtf16Be, "utf-16be", "UTF-16BE text"},
    {Encoding::kUtf32Le, "utf-32le", "UTF-32LE text"},
    {Encoding::kUtf32Be, "utf-32be", "UTF-32BE text"},
    {Encoding::kIso8859, "iso-8859-1", "ISO-8859 text"},
    {Encoding::kWindows1252, "windows-1252", "Windows-1252 text"},
    {Encoding::kEbcdic, "ebcdic", "EBCDIC text"},
}};

const EncodingRow& Row(Encoding e) {
  for (const EncodingRow& r : kEncodings) {
    if (r.encoding == e) return r;
  }
  return kEncodings[0];
}

// Bytes that no text holds: control bytes other than tab, line feed, form
// feed, carriage return and escape.
constexpr uint32_t kTextControls =  // the control bytes below 0x20 that text may hold
    1U << '\t' | 1U << '\n' | 1U << 0x0B | 1U << '\f' | 1U << '\r' | 1U << 0x1B;
inline bool Control(unsigned char b) {
  return b < 0x20 ? (kTextControls >> b & 1) == 0 : b == 0x7F;
}

// The end of the run of printable ASCII that starts at `i`, eight bytes at
// a time: a word with a byte of 0x80 or more, below 0x20, or 0x7F ends it
// (the tests may stop early, never late).
size_t PrintableRun(std::string_view t, size_t i) {
  constexpr uint64_t kOnes = 0x0101010101010101, kHigh = 0x8080808080808080;
  while (i + 8 <= t.size()) {
    uint64_t w = 0;
    std::memcpy(&w, t.data() + i, 8);
    const uint64_t del = w ^ (kOnes * 0x7F);
    if (((w | ((w - kOnes * 0x20) & ~w) | ((del - kOnes) & ~del)) & kHigh) != 0) break;
    i += 8;
  }
  return i;
}

// The length of the well-formed UTF-8 character at `i`, 0 for none; -1 when
// the sample ends inside one.
int Utf8Length(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  int n = b < 0x80                   ? 1
          : (b >= 0xC2 && b <= 0xDF) ? 2
          : (b >= 0xE0 && b <= 0xEF) ? 3
          : (b >= 0xF0 && b <= 0xF4) ? 4
                                     : 0;
  if (n <= 1) return n;
  for (int k = 1; k < n; ++k) {
    if (i + k >= s.size()) return -1;
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  }
  const auto b1 = static_cast<unsigned char>(s[i + 1]);
  if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0) || (b == 0xF0 && b1 < 0x90) ||
      (b == 0xF4 && b1 >= 0x90)) {
    return 0;  // overlong, a surrogate, or past U+10FFFF
  }
  return n;
}

// Decodes UTF-16 or UTF-32 text to UTF-8; false when it holds controls or
// unpaired surrogates.
bool DecodeWide(std::string_view s, int width, bool big, std::string* out) {
  auto unit = [&](size_t at) {
    uint32_t v = 0;
    for (int k = 0; k < width; ++k) {
      const auto b = static_cast<unsigned char>(s[at + static_cast<size_t>(k)]);
      v |= static_cast<uint32_t>(b) << (8 * (big ? width - 1 - k : k));
    }
    return v;
  };
  const size_t w = static_cast<size_t>(width);
  for (size_t i = 0; i + w <= s.size(); i += w) {
    uint32_t c = unit(i);
    if (width == 2 && c >= 0xD800 && c <= 0xDBFF) {
      if (i + 2 * w > s.size()) break;  // cut at the end of the sample
      const uint32_t low = unit(i + w);
      if (low < 0xDC00 || low > 0xDFFF) return false;
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += w;
    } else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      return false;
    }
    if (c < 0x100 && Control(static_cast<unsigned char>(c))) return false;
    text::AppendUtf8(c, out);
  }
  return true;
}

// Whether UTF-16 or UTF-32 text without a mark shows in the zero bytes of
// its ASCII characters: nine in ten of the first units (at most 512) have
// zero high bytes and a low byte that is not. Decoding checks the rest.
bool WideShape(std::string_view s, int width, bool big) {
  const size_t w = static_cast<size_t>(width);
  const size_t units = std::min<size_t>(s.size() / w, 512);
  const size_t most_wide = units / 10;  // units that are not narrow
  size_t wide = 0;
  for (size_t u = 0; u < units && wide <= most_wide; ++u) {
    const size_t i = u * w;
    bool high_zero = true;
    for (size_t k = 0; k + 1 < w; ++k) {
      high_zero = high_zero && s[i + (big ? k : w - 1 - k)] == 0;
    }
    const char low = s[i + (big ? w - 1 : 0)];
    wide += !(high_zero && low != 0);
  }
  return units >= 4 && wide <= most_wide;
}

// EBCDIC text: letters, digits, blanks and punctuation of its code points,
// and none of the ASCII letters' bytes in the main.
bool EbcdicShape(std::string_view s) {
  size_t ebcdic = 0, ascii_letters = 0;
  for (const char ch : s) {
    const auto b = static_cast<unsigned char>(ch);
    const bool letter = (b >= 0x81 && b <= 0x89) || (b >= 0x91 && b <= 0x99) ||
                        (b >= 0xA2 && b <= 0xA9) || (b >= 0xC1 && b <= 0xC9) ||
                        (b >= 0xD1 && b <= 0xD9) || (b >= 0xE2 && b <= 0xE9) ||
                        (b >= 0xF0 && b <= 0xF9);
    ebcdic += letter || b == 0x40 || b == 0x4B || b == 0x6B || b == 0x25 || b == 0x15;
    ascii_letters += AsciiAlpha(b);
  }
  return s.size() >= 16 && ebcdic * 10 >= s.size() * 8 && ascii_letters * 10 < s.size();
}

}  // namespace

std::string_view EncodingName(Encoding e) { return Row(e).name; }

std::optional<Encoding> EncodingByName(std::string_view name) {
  for (const EncodingRow& r : kEncodings) {
    if (r.name == name) return r.encoding;
  }
  return std::nullopt;
}

std::string_view EncodingTextType(Encoding e) { return Row(e).text_type; }

void DecodeSample(std::string_view sample, DecodedSample* out) {
  *out = DecodedSample();
  if (sample.empty()) return;
  std::string_view t = sample;
  struct Mark {
    std::string_view bytes;
    Encoding encoding;
    int width;
    bool big;
  };
  // The marks hold zero bytes: their lengths are written out.
  static constexpr Mark kMarks[] = {{{"\xFF\xFE\x00\x00", 4}, Encoding::kUtf32Le, 4, false},
                                    {{"\x00\x00\xFE\xFF", 4}, Encoding::kUtf32Be, 4, true},
                                    {{"\xEF\xBB\xBF", 3}, Encoding::kUtf8, 1, false},
                                    {{"\xFF\xFE", 2}, Encoding::kUtf16Le, 2, false},
                                    {{"\xFE\xFF", 2}, Encoding::kUtf16Be, 2, true}};
  const Mark* mark = nullptr;
  for (const Mark& m : kMarks) {
    if (StartsWith(sample, m.bytes)) {
      mark = &m;
      break;
    }
  }
  if (!mark && sample.find('\0') != std::string_view::npos) {
    static constexpr Mark kShapes[] = {{"", Encoding::kUtf32Le, 4, false},
                                       {"", Encoding::kUtf32Be, 4, true},
                                       {"", Encoding::kUtf16Le, 2, false},
                                       {"", Encoding::kUtf16Be, 2, true}};
    for (const Mark& m : kShapes) {
      if (WideShape(sample, m.width, m.big)) {
        mark = &m;
        break;
      }
    }
    if (!mark) return;  // zero bytes and no wide shape: binary
  }
  if (mark && mark->width > 1) {
    out->bom = !mark->bytes.empty();
    if (!DecodeWide(sample.substr(mark->bytes.size()), mark->width, mark->big, &out->storage)) {
      return;  // binary, though it opened with a mark
    }
    out->text = true;
    out->encoding = mark->encoding;
    out->text_view = out->storage;
    return;
  }
  if (mark) {  // the UTF-8 mark
    out->bom = true;
    t.remove_prefix(3);
  }
  const bool marked_utf8 = mark != nullptr;
  bool ascii = true, utf8 = true, c1 = false;
  for (size_t i = PrintableRun(t, 0); i < t.size(); i = PrintableRun(t, i)) {
    const auto b = static_cast<unsigned char>(t[i]);
    if (b < 0x80) {
      if (Control(b)) return;
      ++i;
      continue;
    }
    ascii = false;
    c1 = c1 || (b >= 0x80 && b <= 0x9F);
    const int n = utf8 ? Utf8Length(t, i) : 0;
    if (n < 0) break;  // the sample ends inside a character
    if (n == 0) {
      utf8 = false;
      ++i;
    } else {
      i += static_cast<size_t>(n);
    }
  }
  out->text = true;
  out->text_view = t;
  if (!utf8 && EbcdicShape(t)) {
    out->encoding = Encoding::kEbcdic;
    return;
  }
  out->encoding = ascii && !marked_utf8 ? Encoding::kAscii
                  : utf8                ? Encoding::kUtf8
                  : c1                  ? Encoding::kWindows1252
                                        : Encoding::kIso8859;
}

std::string_view LineEndings(std::string_view t) {
  if (t.find('\r') == std::string_view::npos) {
    return t.find('\n') == std::string_view::npos ? "" : "LF";
  }
  size_t lf = 0, crlf = 0, cr = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r') {
      if (i + 1 < t.size() && t[i + 1] == '\n') {
        ++crlf;
        ++i;
      } else {
        ++cr;
      }
    } else if (t[i] == '\n') {
      ++lf;
    }
  }
  const int kinds = (lf > 0) + (crlf > 0) + (cr > 0);
  if (kinds == 0) return "";
  if (kinds > 1) return "mixed";
  return lf ? "LF" : crlf ? "CRLF" : "CR";
}

}  // namespace sorn::text
