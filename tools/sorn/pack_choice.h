// Which definitions the identifier uses: the built-in default pack, or the
// one that -d FOLDER or --pack FILE names.
#ifndef SORN_TOOLS_SORN_PACK_CHOICE_H_
#define SORN_TOOLS_SORN_PACK_CHOICE_H_

#include <memory>
#include <string>

#include "args.h"
#include "defs/definitions.h"

namespace sorn::cli {

// The pack the options ask for, or nullptr with `*error` set when the named
// pack cannot be read.
std::shared_ptr<const DefinitionSet> ChoosePack(const Options& options, std::string* error);

// The built-in pack, parsed once.
std::shared_ptr<const DefinitionSet> BuiltInPack();

}  // namespace sorn::cli

#endif  // SORN_TOOLS_SORN_PACK_CHOICE_H_
