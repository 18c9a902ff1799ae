// Synthetic definition packs with a fixed seed and a realistic mix: most
// definitions with one to four patterns at offset 0 of 2 to 16 bytes, some at
// other offsets, a third with strings, and families that share a prefix
// (ZIP-, RIFF- and OLE-like).
#ifndef SORN_BENCH_SYNTHETIC_H_
#define SORN_BENCH_SYNTHETIC_H_

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "pack/pack_writer.h"

namespace sorn::bench {

inline const char* const kFamilyPrefixes[] = {"PK\x03\x04", "RIFF", "\xD0\xCF\x11\xE0"};

// Offsets at which real formats put their first marker when it is not at
// the start (after a length or a version word, a RIFF or ISO media header,
// a tar header, a boot sector, a file-system superblock).
inline const int kMarkerOffsets[] = {1,  2,  3,  4,  6,  8,   10,  12,  16,   20,  24,
                                     32, 36, 40, 60, 64, 128, 257, 512, 1024, 1080};

inline std::string RandomBytes(std::mt19937* rng, int lo, int hi) {
  std::uniform_int_distribution<int> len(lo, hi), byte(0, 255);
  std::string s(static_cast<size_t>(len(*rng)), '\0');
  for (char& c : s) c = static_cast<char>(byte(*rng));
  return s;
}

inline std::string RandomUpperText(std::mt19937* rng, int lo, int hi) {
  std::uniform_int_distribution<int> len(lo, hi), letter(0, 35);
  std::string s(static_cast<size_t>(len(*rng)), 'A');
  for (char& c : s) {
    const int v = letter(*rng);
    c = static_cast<char>(v < 26 ? 'A' + v : '0' + v - 26);
  }
  return s;
}

// `with_strings_in_family`: how many definitions of the ZIP-like family get
// strings (the rest of the pack gets them at random).
inline std::string SyntheticPack(int count, uint32_t seed = 20261222, int zip_family = -1) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> pct(0, 99), npat(1, 4), off(1, 600), nstr(1, 3),
      marker(0, static_cast<int>(std::size(kMarkerOffsets)) - 1);
  std::vector<DefinitionSource> defs;
  defs.reserve(static_cast<size_t>(count));
  const int family_size = zip_family >= 0 ? zip_family : count / 50;
  for (int d = 0; d < count; ++d) {
    DefinitionSource def;
    def.field(pack::Tag::kType) = "Synthetic format " + std::to_string(d);
    def.field(pack::Tag::kExt) = "S" + std::to_string(d);
    def.field(pack::Tag::kMime) = "application/x-synthetic-" + std::to_string(d);
    const bool family = d < family_size * 3;
    const int p = pct(rng);
    if (family) {
      AppendPattern(&def.patterns, 0, kFamilyPrefixes[d % 3]);
    } else if (p < 85) {
      AppendPattern(&def.patterns, 0, RandomBytes(&rng, 2, 16));
    } else {
      AppendPattern(&def.patterns, kMarkerOffsets[marker(rng)], RandomBytes(&rng, 2, 16));
    }
    const int more = npat(rng) - 1;
    for (int k = 0; k < more; ++k) AppendPattern(&def.patterns, off(rng), RandomBytes(&rng, 1, 8));
    if (family || pct(rng) < 33) {
      def.strings.emplace();
      const int ns = nstr(rng);
      for (int k = 0; k < ns; ++k) AppendString(&*def.strings, RandomUpperText(&rng, 6, 24));
    }
    defs.push_back(std::move(def));
  }
  return WritePack(defs);
}

}  // namespace sorn::bench

#endif  // SORN_BENCH_SYNTHETIC_H_
