// Pack::BuiltIn in builds without the default pack (which sorn-pack compiles
// from defs/ only where the tools are built).
#include "sorn/identifier.h"

namespace sorn {

std::shared_ptr<const Pack> Pack::BuiltIn() { return nullptr; }

}  // namespace sorn
