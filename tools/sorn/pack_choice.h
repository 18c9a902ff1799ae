// Which definitions the identifier uses: the pack that --pack FILE or
// -d FOLDER names, else the one that $SORN_PACK names, else the built-in
// default pack; then the definitions of every --pack-add FILE after them.
#ifndef SORN_TOOLS_SORN_PACK_CHOICE_H_
#define SORN_TOOLS_SORN_PACK_CHOICE_H_

#include <memory>
#include <string>

#include "args.h"
#include "sorn/identifier.h"

namespace sorn::cli {

// The pack the options ask for, or nullptr with `*error` set ("NAME:
// reason") when the named pack cannot be loaded.
std::shared_ptr<const Pack> ChoosePack(const Options& options, std::string* error);

}  // namespace sorn::cli

#endif  // SORN_TOOLS_SORN_PACK_CHOICE_H_
