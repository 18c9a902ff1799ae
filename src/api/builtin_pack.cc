// Pack::BuiltIn in builds that embed the default pack (compiled from defs/).
#include "default_pack.h"
#include "pack/pack_reader.h"
#include "sorn/identifier.h"

namespace sorn {

std::shared_ptr<const Pack> Pack::BuiltIn() {
  // Made once, at the first call; the bytes are known to be a pack.
  static const std::shared_ptr<const Pack> pack = [] {
    // Parsed where the program image holds them, not copied.
    std::shared_ptr<const Pack> p;
    Pack::Make(ParseLastingDefsPack(DefaultPackBytes()), &p);
    return p;
  }();
  return pack;
}

}  // namespace sorn
