// Constants of the definitions pack file format ("SornDefs.SRN"). Changing
// any of them breaks every pack in existence. The layout is written up in
// docs/pack-format.md.
#ifndef SORN_PACK_PACK_FORMAT_H_
#define SORN_PACK_PACK_FORMAT_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sorn::pack {

inline constexpr char kRiffId[5] = "RIFF";
inline constexpr char kFormType[5] = "SORN";
inline constexpr char kDefId[5] = "DEF ";
inline constexpr char kDataId[5] = "DATA";
inline constexpr char kInfoId[5] = "INFO";
inline constexpr char kPattId[5] = "PATT";
inline constexpr char kStrnId[5] = "STRN";

// Header offsets.
inline constexpr size_t kFormTypeOffset = 8;
inline constexpr size_t kCountOffset = 20;
inline constexpr size_t kAreaLengthOffset = 28;
inline constexpr size_t kAreaOffset = 32;
inline constexpr size_t kMinimumRecognisedSize = 12;

// Sizes of the fixed parts of chunks, info fields and records.
inline constexpr size_t kChunkHeaderBytes = 8;
inline constexpr size_t kFieldHeaderBytes = 6;
inline constexpr size_t kBlockPrefixBytes = 2;  // skipped before PATT/STRN blocks
inline constexpr size_t kPatternHeaderBytes = 4;
inline constexpr size_t kStringHeaderBytes = 4;

inline constexpr int32_t kMaxField = 32767;  // signed 16-bit lengths and offsets

// Info field tags, in the order a writer stores them.
// "PUID" holds the format's PRONOM identifiers ("fmt/276", "x-fmt/391"),
// separated by one blank.
enum class Tag : int {
  kType,
  kExt,
  kMime,
  kName,
  kTag,
  kFnum,
  kRurl,
  kUser,
  kMail,
  kHome,
  kRem,
  kPuid
};
inline constexpr int kTagCount = 12;
inline constexpr char kTagIds[kTagCount][5] = {"TYPE", "EXT ", "MIME", "NAME", "TAG ", "FNUM",
                                               "RURL", "USER", "MAIL", "HOME", "REM ", "PUID"};

// Whether `s` is one PRONOM identifier: "fmt/" or "x-fmt/", then digits.
inline bool IsPuid(std::string_view s) {
  for (std::string_view prefix : {"fmt/", "x-fmt/"}) {
    if (s.size() <= prefix.size() || s.substr(0, prefix.size()) != prefix) continue;
    for (char c : s.substr(prefix.size())) {
      if (c < '0' || c > '9') return false;
    }
    return true;
  }
  return false;
}

// The identifiers of a "PUID" value, in order. False when the value is not
// one or more identifiers separated by single blanks (`out` then holds
// nothing); the value stands as it is, for tools that show raw fields.
inline bool SplitPuids(std::string_view value, std::vector<std::string_view>* out) {
  out->clear();
  while (true) {
    const size_t blank = value.find(' ');
    const std::string_view item = value.substr(0, blank);
    if (!IsPuid(item)) {
      out->clear();
      return false;
    }
    out->push_back(item);
    if (blank == std::string_view::npos) return true;
    value.remove_prefix(blank + 1);
  }
}

}  // namespace sorn::pack

#endif  // SORN_PACK_PACK_FORMAT_H_
