// Writes a synthetic pack (bench/synthetic.h) of COUNT definitions to OUT,
// for the whole-process runs of large packs (--pack, --pack-add).
//   sorn_synthetic_pack COUNT OUT [SEED]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/synthetic.h"

int main(int argc, char** argv) {
  const int count = argc >= 3 ? std::atoi(argv[1]) : 0;
  if (count <= 0 || argc > 4) {
    std::fprintf(stderr, "usage: %s COUNT OUT [SEED]\n", argv[0]);
    return 2;
  }
  const std::string pack =
      argc == 4 ? sorn::bench::SyntheticPack(count, static_cast<uint32_t>(std::atol(argv[3])))
                : sorn::bench::SyntheticPack(count);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(pack.data(), static_cast<std::streamsize>(pack.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "sorn_synthetic_pack: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
