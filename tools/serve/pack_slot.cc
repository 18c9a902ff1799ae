/*
 * Loads packs and holds the current one behind a shared pointer. Readers copy the pointer under a
 * mutex, and a reload builds the whole replacement before swapping it in, so an old pack lives
 * until its last holder lets go.
 */
#include "pack_slot.h"

namespace sorn::serve {

// The later members are built from the member `pack`, which must stay declared first; `p` has been
// moved from by then.
LoadedPack::LoadedPack(std::shared_ptr<const Pack> p, std::string from)
    : pack(std::move(p)), identifier(pack), sha256(pack->sha256()), source(std::move(from)) {}

Status LoadPack(const std::string& file, std::shared_ptr<const LoadedPack>* loaded) {
  std::shared_ptr<const Pack> pack;
  if (file.empty()) {
    pack = Pack::BuiltIn();
    if (!pack) return Status::InvalidArgument("this build has no built-in pack");
  } else if (Status s = Pack::Load(file, &pack); !s.ok()) {
    return Status(s.code(), file + ": " + s.message());
  }
  if (pack->size() == 0) {
    return Status::NotAPack((file.empty() ? std::string("built-in pack") : file) +
                            ": holds no definitions");
  }
  *loaded = std::make_shared<const LoadedPack>(std::move(pack), file.empty() ? "built-in" : file);
  return Status();
}

std::shared_ptr<const LoadedPack> PackSlot::Current() const {
  std::lock_guard lock(mu_);
  return current_;
}

Status PackSlot::Reload(const std::string& file, std::shared_ptr<const LoadedPack>* before,
                        std::shared_ptr<const LoadedPack>* after) {
  // Held through the slow load, while `mu_` covers only the swap, so Current does not wait for a
  // file.
  std::lock_guard serial(reload_mu_);
  std::shared_ptr<const LoadedPack> fresh;
  Status s = LoadPack(file, &fresh);
  std::lock_guard lock(mu_);
  *before = current_;
  if (s.ok()) current_ = std::move(fresh);
  *after = current_;
  return s;
}

}  // namespace sorn::serve
