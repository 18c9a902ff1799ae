#include "pack_choice.h"

#include "defs/pack_reader.h"
#include "names.h"
#include "platform/platform.h"

namespace sorn::cli {

std::shared_ptr<const Pack> ChoosePack(const Options& options, std::string* error) {
  std::string path;
  if (!options.pack_file.empty()) {
    path = options.pack_file;
  } else if (!options.pack_folder.empty()) {
    path = platform::JoinPath(options.pack_folder, kPackFileName);
  } else {
    return Pack::BuiltIn();
  }
  std::shared_ptr<const Pack> pack;
  if (const Status s = Pack::Load(path, &pack); !s.ok()) {
    *error = "cannot use the pack " + EscapeName(path) + ": " + s.message();
    return nullptr;
  }
  return pack;
}

}  // namespace sorn::cli
