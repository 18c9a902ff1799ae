// The default definitions pack, compiled from defs/*.toml at build time and
// embedded in the programs that link sorn_default_pack.
#ifndef SORN_DEFS_DEFAULT_PACK_H_
#define SORN_DEFS_DEFAULT_PACK_H_

#include <string_view>

namespace sorn {

// The pack's bytes, as the file SornDefs.SRN holds them.
std::string_view DefaultPackBytes();

}  // namespace sorn

#endif  // SORN_DEFS_DEFAULT_PACK_H_
