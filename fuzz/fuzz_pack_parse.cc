// Pack bytes → ParseDefsPack. The reader must stay inside the bytes and its
// memory must follow what they hold, whatever they claim.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pack/pack_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto set = sorn::ParseDefsPack(bytes);
  // Every definition read stands for at least one 8-byte "DEF " chunk.
  if (static_cast<size_t>(set->read_count()) * 8 > size) std::abort();
  if (set->read_count() > 0 && set->read_count() > set->declared_count()) std::abort();
  const sorn::ByteView all = set->bytes();
  for (int32_t d = 1; d <= set->read_count(); ++d) {
    const sorn::Definition& def = set->at(d);
    for (sorn::ByteView v : {def.type, def.ext, def.patterns, def.strings}) {
      if (!v.empty() && (v.data() < all.data() || v.data() + v.size() > all.data() + all.size())) {
        std::abort();
      }
    }
  }
  return 0;
}
