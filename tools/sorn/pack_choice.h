// Which definitions the identifier uses: the built-in default pack, or the
// one that -d FOLDER or --pack FILE names.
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
