/*
 * Decodes a pack's header from the bytes at hand and, from the area length declared there, works
 * out how much of the file to read.
 */
#include "pack/records.h"

#include <algorithm>

#include "pack/pack_format.h"

namespace sorn {

uint64_t PackBytesNeeded(ByteView first_bytes, uint64_t file_size) {
  const PackHeader header = ReadPackHeader(first_bytes);
  // Testing the sign first matters: a negative length cast to uint64_t would turn huge, or wrap in
  // the sum.
  const uint64_t wanted = header.recognised && header.area_length > 0
                              ? pack::kAreaOffset + static_cast<uint64_t>(header.area_length)
                              : first_bytes.size();
  return std::min(file_size, wanted);
}

PackHeader ReadPackHeader(ByteView pack) {
  PackHeader h;
  if (pack.size() < pack::kMinimumRecognisedSize || !IdAt(pack, 0, pack::kRiffId) ||
      !IdAt(pack, pack::kFormTypeOffset, pack::kFormType)) {
    // Count and area length stay 0 here, whatever the bytes held.
    return h;
  }
  h.recognised = true;
  h.count = ReadLE32(pack, pack::kCountOffset);
  h.area_length = ReadLE32(pack, pack::kAreaLengthOffset);
  if (h.area_length > 0) {
    h.area = SubRange(pack, pack::kAreaOffset, static_cast<uint64_t>(h.area_length));
  }
  return h;
}
}  // namespace sorn
