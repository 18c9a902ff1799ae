#include "container/inflate.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace sorn::container {
namespace {

constexpr int kMaxBits = 15;     // the longest code (RFC 1951, 3.2.7)
constexpr int kMaxLitLen = 288;  // literal/length symbols, the fixed code's two unused too
constexpr int kMaxDist = 30;     // distance symbols
constexpr int kMaxCodeLen = 19;  // code length symbols

// Lengths and distances: the base of each symbol and its extra bits
// (RFC 1951, 3.2.5).
constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                  15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order the code length code's lengths are sent in (3.2.7).
constexpr std::array<uint8_t, kMaxCodeLen> kCodeLenOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                            11, 4,  12, 3, 13, 2, 14, 1, 15};

// A canonical Huffman code: how many codes of each length, and the symbols
// in code order.
struct Code {
  std::array<uint16_t, kMaxBits + 1> count{};
  std::array<uint16_t, kMaxLitLen> symbol{};
};

// Builds the code for `n` symbols' lengths (0: unused). False when the
// lengths are over-subscribed (more codes than the lengths can hold); an
// incomplete code is built, and a code it lacks reads as bad when met.
bool Build(Code* c, const uint8_t* lengths, int n) {
  c->count.fill(0);
  for (int s = 0; s < n; ++s) ++c->count[lengths[s]];
  if (c->count[0] == n) return false;  // no codes at all: nothing could be read
  int left = 1;
  for (int len = 1; len <= kMaxBits; ++len) {
    left = (left << 1) - c->count[len];
    if (left < 0) return false;
  }
  std::array<uint16_t, kMaxBits + 2> offset{};
  for (int len = 1; len <= kMaxBits; ++len) offset[len + 1] = offset[len] + c->count[len];
  for (int s = 0; s < n; ++s) {
    if (lengths[s] != 0) c->symbol[offset[lengths[s]]++] = static_cast<uint16_t>(s);
  }
  return true;
}

enum class Step { kOk, kEnd, kBad, kFull };

class Inflater {
 public:
  Inflater(std::string_view in, size_t limit, std::string* out)
      : in_(in), limit_(limit), out_(*out) {}

  Step Run(bool* final_seen) {
    for (;;) {
      uint32_t last = 0, type = 0;
      if (!Bits(1, &last) || !Bits(2, &type)) return Step::kEnd;
      Step s = Step::kBad;
      if (type == 0) {
        s = Stored();
      } else if (type == 1) {
        s = Fixed();
      } else if (type == 2) {
        s = Dynamic();
      }
      if (s != Step::kOk) return s;
      if (last) {
        *final_seen = true;
        return Step::kOk;
      }
    }
  }

 private:
  bool Bits(int n, uint32_t* v) {
    while (count_ < n) {
      if (at_ >= in_.size()) return false;
      buffer_ |= uint32_t{static_cast<uint8_t>(in_[at_++])} << count_;
      count_ += 8;
    }
    *v = buffer_ & ((uint32_t{1} << n) - 1);
    buffer_ >>= n;
    count_ -= n;
    return true;
  }

  // The next symbol of code `c`: -1 at the end of the input, -2 for a code
  // the lengths did not assign.
  int Decode(const Code& c) {
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
      uint32_t bit = 0;
      if (!Bits(1, &bit)) return -1;
      code |= static_cast<int>(bit);
      const int n = c.count[len];
      if (code < first + n) return c.symbol[index + code - first];
      index += n;
      first = (first + n) << 1;
      code <<= 1;
    }
    return -2;
  }

  Step Stored() {
    buffer_ = 0;  // to the byte boundary: the bits left over are of the header's byte
    count_ = 0;
    if (in_.size() - at_ < 4) return Step::kEnd;
    const auto byte = [&](size_t i) { return uint32_t{static_cast<uint8_t>(in_[at_ + i])}; };
    const uint32_t len = byte(0) | byte(1) << 8;
    const uint32_t nlen = byte(2) | byte(3) << 8;
    if ((len ^ 0xFFFF) != nlen) return Step::kBad;
    at_ += 4;
    const size_t room = limit_ - out_.size();
    const size_t have = in_.size() - at_;
    const size_t take = std::min<size_t>({len, room, have});
    out_.append(in_.data() + at_, take);
    at_ += take;
    if (take == room && take < len) return Step::kFull;
    if (take < len) return Step::kEnd;
    return out_.size() >= limit_ ? Step::kFull : Step::kOk;
  }

  Step Fixed() {
    // The fixed distance code has 32 five-bit codes, 30 and 31 never to
    // occur: read, they are bad data.
    std::array<uint8_t, kMaxLitLen + kMaxDist + 2> lengths{};
    for (int s = 0; s < kMaxLitLen; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    for (int s = 0; s < kMaxDist + 2; ++s) lengths[kMaxLitLen + s] = 5;
    Build(&lit_, lengths.data(), kMaxLitLen);
    Build(&dist_, lengths.data() + kMaxLitLen, kMaxDist + 2);
    return Codes();
  }

  Step Dynamic() {
    uint32_t hlit = 0, hdist = 0, hclen = 0;
    if (!Bits(5, &hlit) || !Bits(5, &hdist) || !Bits(4, &hclen)) return Step::kEnd;
    const int nlit = static_cast<int>(hlit) + 257, ndist = static_cast<int>(hdist) + 1;
    if (nlit > 286 || ndist > kMaxDist) return Step::kBad;
    std::array<uint8_t, kMaxLitLen + kMaxDist> lengths{};
    for (uint32_t i = 0; i < hclen + 4; ++i) {
      uint32_t v = 0;
      if (!Bits(3, &v)) return Step::kEnd;
      lengths[kCodeLenOrder[i]] = static_cast<uint8_t>(v);
    }
    Code lencode;
    if (!Build(&lencode, lengths.data(), kMaxCodeLen)) return Step::kBad;
    lengths.fill(0);
    int index = 0;
    while (index < nlit + ndist) {
      const int sym = Decode(lencode);
      if (sym == -1) return Step::kEnd;
      if (sym < 0) return Step::kBad;
      if (sym < 16) {
        lengths[index++] = static_cast<uint8_t>(sym);
        continue;
      }
      uint8_t value = 0;
      uint32_t extra = 0;
      int repeat = 0;
      if (sym == 16) {
        if (index == 0) return Step::kBad;  // nothing to repeat
        value = lengths[index - 1];
        if (!Bits(2, &extra)) return Step::kEnd;
        repeat = 3 + static_cast<int>(extra);
      } else if (sym == 17) {
        if (!Bits(3, &extra)) return Step::kEnd;
        repeat = 3 + static_cast<int>(extra);
      } else {
        if (!Bits(7, &extra)) return Step::kEnd;
        repeat = 11 + static_cast<int>(extra);
      }
      if (index + repeat > nlit + ndist) return Step::kBad;
      while (repeat-- > 0) lengths[index++] = value;
    }
    if (lengths[256] == 0) return Step::kBad;  // no end of block: the block could not end
    if (!Build(&lit_, lengths.data(), nlit)) return Step::kBad;
    // A block of literals alone may send no distance code at all.
    const bool no_distances = std::all_of(lengths.begin() + nlit, lengths.begin() + nlit + ndist,
                                          [](uint8_t l) { return l == 0; });
    if (no_distances) {
      dist_.count.fill(0);
    } else if (!Build(&dist_, lengths.data() + nlit, ndist)) {
      return Step::kBad;
    }
    return Codes();
  }

  Step Codes() {
    for (;;) {
      int sym = Decode(lit_);
      if (sym == -1) return Step::kEnd;
      if (sym < 0) return Step::kBad;
      if (sym < 256) {
        out_.push_back(static_cast<char>(sym));
        if (out_.size() >= limit_) return Step::kFull;
        continue;
      }
      if (sym == 256) return Step::kOk;
      sym -= 257;
      if (sym >= static_cast<int>(kLengthBase.size())) return Step::kBad;
      uint32_t extra = 0;
      if (!Bits(kLengthExtra[sym], &extra)) return Step::kEnd;
      size_t len = kLengthBase[sym] + extra;
      const int dsym = Decode(dist_);
      if (dsym == -1) return Step::kEnd;
      if (dsym < 0 || dsym >= static_cast<int>(kDistBase.size())) return Step::kBad;
      if (!Bits(kDistExtra[dsym], &extra)) return Step::kEnd;
      const size_t dist = kDistBase[dsym] + extra;
      if (dist > out_.size()) return Step::kBad;  // before the start of the output
      while (len-- > 0) {
        out_.push_back(out_[out_.size() - dist]);
        if (out_.size() >= limit_) return Step::kFull;
      }
    }
  }

  std::string_view in_;
  size_t at_ = 0;
  uint32_t buffer_ = 0;
  int count_ = 0;
  size_t limit_;
  std::string& out_;
  Code lit_, dist_;
};

}  // namespace

Inflated InflatePrefix(std::string_view in, size_t limit) {
  Inflated r;
  limit = std::min(limit, kInflateMaxOutput);
  if (limit == 0) return r;
  r.out.reserve(limit);
  bool final_seen = false;
  const Step s = Inflater(in, limit, &r.out).Run(&final_seen);
  r.bad = s == Step::kBad;
  r.complete = s == Step::kOk && final_seen;
  return r;
}

}  // namespace sorn::container
