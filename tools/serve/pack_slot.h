// The pack being served, swapped whole on a reload: a request takes the
// current one when it starts and keeps it to its end, so requests in
// flight finish on the pack they began with.
#ifndef SORN_TOOLS_SERVE_PACK_SLOT_H_
#define SORN_TOOLS_SERVE_PACK_SLOT_H_

#include <memory>
#include <mutex>
#include <string>

#include "sorn/identifier.h"
#include "sorn/status.h"

namespace sorn::serve {

// A loaded pack with its identifier (a pool of engines over it).
struct LoadedPack {
  LoadedPack(std::shared_ptr<const Pack> p, std::string from);
  std::shared_ptr<const Pack> pack;
  Identifier identifier;
  std::string sha256;  // worked out once
  std::string source;  // the file, or "built-in"
};

// The built-in pack (`file` empty) or the pack `file`, loaded and checked:
// it must parse and hold at least one definition.
Status LoadPack(const std::string& file, std::shared_ptr<const LoadedPack>* loaded);

class PackSlot {
 public:
  explicit PackSlot(std::shared_ptr<const LoadedPack> first) : current_(std::move(first)) {}

  std::shared_ptr<const LoadedPack> Current() const;

  // Loads `file` again and swaps it in. On failure the current pack keeps
  // serving and the status says why. One reload at a time.
  Status Reload(const std::string& file, std::shared_ptr<const LoadedPack>* before,
                std::shared_ptr<const LoadedPack>* after);

 private:
  mutable std::mutex mu_;
  std::mutex reload_mu_;
  std::shared_ptr<const LoadedPack> current_;
};

}  // namespace sorn::serve

#endif  // SORN_TOOLS_SERVE_PACK_SLOT_H_
