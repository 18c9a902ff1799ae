// Pack::BuiltIn in builds that embed the default pack (compiled from defs/).
#include "default_pack.h"
#include "sorn/identifier.h"

namespace sorn {

std::shared_ptr<const Pack> Pack::BuiltIn() {
  // Made once, at the first call; the bytes are known to be a pack.
  static const std::shared_ptr<const Pack> pack = [] {
    std::shared_ptr<const Pack> p;
    Pack::FromBytes(std::string(DefaultPackBytes()), &p);
    return p;
  }();
  return pack;
}

}  // namespace sorn
