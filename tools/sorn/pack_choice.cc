#include "pack_choice.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "default_pack.h"
#include "defs/pack_reader.h"
#include "platform/platform.h"

namespace sorn::cli {
namespace {

// The library reads a pack it cannot open as an empty one; the identifier
// says why instead.
bool Readable(const std::string& path, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot read the pack " + path + ": " + std::strerror(errno);
    return false;
  }
  ::close(fd);
  return true;
}

}  // namespace

std::shared_ptr<const DefinitionSet> BuiltInPack() {
  static const std::shared_ptr<const DefinitionSet> pack =
      ParseDefsPack(std::string(DefaultPackBytes()));
  return pack;
}

std::shared_ptr<const DefinitionSet> ChoosePack(const Options& options, std::string* error) {
  if (!options.pack_file.empty()) {
    if (!Readable(options.pack_file, error)) return nullptr;
    return LoadDefsPackFile(options.pack_file);
  }
  if (!options.pack_folder.empty()) {
    if (!Readable(platform::JoinPath(options.pack_folder, kPackFileName), error)) return nullptr;
    return LoadDefsPackFromFolder(options.pack_folder);
  }
  return BuiltInPack();
}

}  // namespace sorn::cli
