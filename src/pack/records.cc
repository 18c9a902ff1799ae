#include "pack/records.h"

#include "pack/pack_format.h"

namespace sorn {

PackHeader ReadPackHeader(ByteView pack) {
  PackHeader h;
  if (pack.size() < pack::kMinimumRecognisedSize || !IdAt(pack, 0, pack::kRiffId) ||
      !IdAt(pack, pack::kFormTypeOffset, pack::kFormType)) {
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

ByteView BlockOf(ByteView payload) {
  return payload.size() <= pack::kBlockPrefixBytes ? ByteView()
                                                   : payload.substr(pack::kBlockPrefixBytes);
}

}  // namespace sorn
