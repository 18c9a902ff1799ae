#include "container/leading.h"

#include <algorithm>
#include <array>
#include <utility>

namespace sorn::container {
namespace {

unsigned char At(std::string_view w, size_t i) {
  return i < w.size() ? static_cast<unsigned char>(w[i]) : 0;
}

bool Digit(unsigned char b) { return b >= '0' && b <= '9'; }

// "%PDF-1.7" and the end of its line, where readers look for it, and an
// indirect object after it.
size_t FindPdf(std::string_view w) {
  const std::string_view area = w.substr(0, kPdfHeaderWindow);
  for (size_t at = area.find("%PDF-", 1); at != std::string_view::npos;
       at = area.find("%PDF-", at + 1)) {
    // The header is a line of its own: "%PDF-1.4" quoted in a program or
    // a page is none.
    const unsigned char end = At(w, at + 8);
    // And an object follows ("1 0 obj"): a page about PDF that shows the
    // header line is no PDF.
    if (Digit(At(w, at + 5)) && At(w, at + 6) == '.' && Digit(At(w, at + 7)) &&
        (end == '\r' || end == '\n') && w.find(" 0 obj", at + 8) != std::string_view::npos) {
      return at;
    }
  }
  return 0;
}

// A control byte that text does not hold (not a tab, line feed, form feed,
// carriage return or escape).
bool Control(unsigned char b) {
  return b < 0x20 && b != 9 && b != 10 && b != 12 && b != 13 && b != 27;
}

// Five packets of 188 bytes (or 204, with their error-correcting bytes),
// each opening with the sync byte 0x47 (file format), and binary between
// them: text ("G" every 188 bytes of a table) is no stream.
size_t FindTransport(std::string_view w) {
  for (const size_t stride : {size_t{188}, size_t{204}}) {
    for (size_t at = 1; at + 4 * stride < w.size(); ++at) {
      bool all = true;
      for (size_t i = 0; i < 5 && all; ++i) all = At(w, at + i * stride) == 0x47;
      if (!all) continue;
      const std::string_view packets = w.substr(at, 5 * stride);
      if (std::any_of(packets.begin(), packets.end(),
                      [](char c) { return Control(static_cast<unsigned char>(c)); })) {
        return at;
      }
    }
  }
  return 0;
}

// A pack header (00 00 01 BA) with the marker bits of MPEG-2 ('01' and
// three more) or MPEG-1 ('0010' and two more), and a start code right after
// it: a system header, a stream's packet or the next pack.
size_t FindProgram(std::string_view w) {
  static constexpr char kPack[] = {0, 0, 1, static_cast<char>(0xBA)};
  const std::string_view pack(kPack, 4);
  for (size_t at = w.find(pack, 1); at != std::string_view::npos; at = w.find(pack, at + 1)) {
    const unsigned char b = At(w, at + 4);
    size_t next = 0;
    if ((b & 0xC4) == 0x44 && (At(w, at + 6) & 0x04) && (At(w, at + 8) & 0x04)) {
      next = at + 14 + (At(w, at + 13) & 0x07);
    } else if ((b & 0xF1) == 0x21 && (At(w, at + 6) & 0x01) && (At(w, at + 8) & 0x01)) {
      next = at + 12;
    } else {
      continue;
    }
    if (At(w, next) == 0 && At(w, next + 1) == 0 && At(w, next + 2) == 1 &&
        At(w, next + 3) >= 0xB9) {
      return at;
    }
  }
  return 0;
}

// An MPEG audio frame header's length in bytes, or 0 when the four bytes at
// `at` are none (file format: ISO/IEC 11172-3 and 13818-3).
struct Frame {
  size_t length = 0;
  unsigned version = 0, layer = 0, rate = 0;
};

Frame AudioFrame(std::string_view w, size_t at) {
  Frame f;
  const unsigned char b1 = At(w, at + 1), b2 = At(w, at + 2);
  if (At(w, at) != 0xFF || (b1 & 0xE0) != 0xE0 || at + 4 > w.size()) return f;
  const unsigned version = (b1 >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
  const unsigned layer = (b1 >> 1) & 3;    // 1: III, 2: II, 3: I
  const unsigned bitrate = b2 >> 4, rate = (b2 >> 2) & 3, pad = (b2 >> 1) & 1;
  if (version == 1 || layer == 0 || bitrate == 0 || bitrate == 15 || rate == 3) return f;
  static constexpr std::array<std::array<uint16_t, 15>, 5> kKbps = {{
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // 1, I
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // 1, II
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // 1, III
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // 2, I
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // 2, II/III
  }};
  static constexpr std::array<uint32_t, 3> kRates = {44100, 48000, 32000};
  const bool one = version == 3;
  const size_t table = one ? 3 - layer : layer == 3 ? 3 : 4;
  const size_t bps = size_t{kKbps[table][bitrate]} * 1000;
  const size_t hz = kRates[rate] >> (one ? 0 : version == 2 ? 1 : 2);
  if (layer == 3) {
    f.length = (12 * bps / hz + pad) * 4;
  } else {
    f.length = size_t{layer == 1 && !one ? 72U : 144U} * bps / hz + pad;
  }
  f.version = version;
  f.layer = layer;
  f.rate = rate;
  return f;
}

size_t FindAudio(std::string_view w) {
  for (size_t at = w.find('\xFF', 1); at != std::string_view::npos; at = w.find('\xFF', at + 1)) {
    const Frame first = AudioFrame(w, at);
    if (first.length == 0) continue;
    size_t next = at + first.length;
    int frames = 1;
    for (; frames < 3; ++frames) {
      const Frame f = AudioFrame(w, next);
      if (f.length == 0 || f.version != first.version || f.layer != first.layer ||
          f.rate != first.rate) {
        break;
      }
      next += f.length;
    }
    // Two frames do when the second ends the contents (the window is all
    // of them).
    if (frames == 3 || (frames == 2 && next == w.size() && w.size() < kLeadingWindow)) return at;
  }
  return 0;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::vector<LeadingStart> FindLeadingStarts(std::string_view window) {
  std::vector<LeadingStart> starts;
  const std::string_view w = window.substr(0, kLeadingWindow);
  const std::pair<Leading, size_t> found[] = {
      {Leading::kPdf, FindPdf(w)},
      {Leading::kMpegTransport, FindTransport(w)},
      {Leading::kMpegProgram, FindProgram(w)},
      {Leading::kMpegAudio, FindAudio(w)},
  };
  for (const auto& [family, at] : found) {
    if (at > 0) starts.push_back({family, at});
  }
  std::sort(starts.begin(), starts.end(),
            [](const LeadingStart& a, const LeadingStart& b) { return a.offset < b.offset; });
  if (starts.size() > kLeadingMostStarts) starts.resize(kLeadingMostStarts);
  return starts;
}

bool InLeadingFamily(Leading family, std::string_view id) {
  switch (family) {
    case Leading::kPdf:
      return StartsWith(id, "pdf");
    case Leading::kMpegTransport:
      return StartsWith(id, "mpeg-ts");
    case Leading::kMpegProgram:
      return StartsWith(id, "mpeg-ps");
    case Leading::kMpegAudio:
      return StartsWith(id, "mp3-mpeg") || StartsWith(id, "mp2-mpeg");
  }
  return false;
}

}  // namespace sorn::container
