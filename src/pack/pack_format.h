// Constants of the definitions pack file format ("SornDefs.SRN"). Changing
// any of them breaks every pack in existence. The layout is written up in
// docs/pack-format.md.
#ifndef SORN_PACK_PACK_FORMAT_H_
#define SORN_PACK_PACK_FORMAT_H_

#include <cstddef>
#include <cstdint>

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
enum class Tag : int { kType, kExt, kMime, kName, kTag, kFnum, kRurl, kUser, kMail, kHome, kRem };
inline constexpr int kTagCount = 11;
inline constexpr char kTagIds[kTagCount][5] = {"TYPE", "EXT ", "MIME", "NAME", "TAG ", "FNUM",
                                               "RURL", "USER", "MAIL", "HOME", "REM "};

}  // namespace sorn::pack

#endif  // SORN_PACK_PACK_FORMAT_H_
