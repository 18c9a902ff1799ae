#include "pack_choice.h"

#include <algorithm>

#include "host_os.h"
#include "names.h"
#include "pack/pack_reader.h"
#include "platform/platform.h"

namespace sorn::cli {
namespace {

std::shared_ptr<const Pack> LoadNamed(const std::string& path, const std::string& why, bool strict,
                                      std::string* error) {
  std::shared_ptr<const Pack> pack;
  PackLoadOptions load;
  load.strict = strict;
  if (const Status s = Pack::Load(path, &pack, load); !s.ok()) {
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
    pack = LoadNamed(options.pack_file, "", true, error);
  } else if (!options.pack_folder.empty()) {
    // A folder is read as the library reads it: as far as it goes.
    pack = LoadNamed(platform::JoinPath(options.pack_folder, kPackFileName), "", false, error);
  } else if (has_env && !env.empty()) {
    pack = LoadNamed(env, " (named by SORN_PACK)", true, error);
  } else {
    pack = Pack::BuiltIn();
  }
  if (!pack || options.pack_adds.empty()) return pack;
  // A pack added twice (or the pack in use added again) counts once: its
  // definitions twice over would split every share between the copies.
  // Packs of different lengths differ, so only those of a length met before
  // are hashed.
  std::vector<std::shared_ptr<const Pack>> packs{pack};
  auto met = [&packs](const Pack& p) {
    return std::any_of(packs.begin(), packs.end(), [&p](const auto& q) {
      return q->byte_size() == p.byte_size() && q->sha256() == p.sha256();
    });
  };
  for (const std::string& add : options.pack_adds) {
    auto more = LoadNamed(add, " (--pack-add)", true, error);
    if (!more) return nullptr;
    if (!met(*more)) packs.push_back(std::move(more));
  }
  if (packs.size() == 1) return pack;
  std::shared_ptr<const Pack> combined;
  if (const Status s = Pack::Combine(packs, &combined); !s.ok()) {
    *error = "cannot add the packs: " + s.message();
    return nullptr;
  }
  return combined;
}

}  // namespace sorn::cli
