#include "pack_choice.h"

#include "host_os.h"
#include "names.h"
#include "pack/pack_reader.h"
#include "platform/platform.h"

namespace sorn::cli {
namespace {

std::shared_ptr<const Pack> LoadNamed(const std::string& path, const std::string& why,
                                      std::string* error) {
  std::shared_ptr<const Pack> pack;
  if (const Status s = Pack::Load(path, &pack); !s.ok()) {
    *error = "cannot use the pack " + EscapeName(path) + why + ": " + s.message();
    return nullptr;
  }
  return pack;
}

}  // namespace

std::shared_ptr<const Pack> ChoosePack(const Options& options, std::string* error) {
  std::shared_ptr<const Pack> pack;
  std::string env;
  const bool has_env = host::GetEnv("SORN_PACK", &env);
  if (!options.pack_file.empty()) {
    pack = LoadNamed(options.pack_file, "", error);
  } else if (!options.pack_folder.empty()) {
    pack = LoadNamed(platform::JoinPath(options.pack_folder, kPackFileName), "", error);
  } else if (has_env && !env.empty()) {
    pack = LoadNamed(env, " (named by SORN_PACK)", error);
  } else {
    pack = Pack::BuiltIn();
  }
  if (!pack || options.pack_adds.empty()) return pack;
  std::vector<std::shared_ptr<const Pack>> packs{pack};
  for (const std::string& add : options.pack_adds) {
    auto more = LoadNamed(add, "", error);
    if (!more) return nullptr;
    packs.push_back(std::move(more));
  }
  std::shared_ptr<const Pack> combined;
  if (const Status s = Pack::Combine(packs, &combined); !s.ok()) {
    *error = "cannot add the packs: " + s.message();
    return nullptr;
  }
  return combined;
}

}  // namespace sorn::cli
