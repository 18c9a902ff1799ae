// What host_os_posix.cc also gives the parts of the tools that are POSIX
// only (sorn serve's lookups beneath its root, by descriptor), so that a
// folder is listed and a file's kind named in one place.
#ifndef SORN_TOOLS_COMMON_HOST_OS_POSIX_H_
#define SORN_TOOLS_COMMON_HOST_OS_POSIX_H_

#include <dirent.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "host_os.h"

namespace sorn::host {

// The kind of a file by its mode (stat's st_mode).
Entry::Type TypeOfMode(mode_t mode);

// The entries of an open folder, "." and ".." left out, in byte order of
// their names, into `*names` (emptied first); closes `dir`. Returns 0, or
// the errno of a read that failed (the names read before it are kept).
int ReadFolderNames(DIR* dir, std::vector<std::string>* names);

}  // namespace sorn::host

#endif  // SORN_TOOLS_COMMON_HOST_OS_POSIX_H_
