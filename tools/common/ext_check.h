// --check-ext: whether a file's name carries the extension of one of its
// candidates.
#ifndef SORN_TOOLS_COMMON_EXT_CHECK_H_
#define SORN_TOOLS_COMMON_EXT_CHECK_H_

#include <string_view>

#include "report.h"

namespace sorn::cli {

// True when `path`'s extension is an extension of some candidate (a
// definition's extension field may list several, "TIF/TIFF", and a
// multi-part one such as "TAR.GZ" fits a name that ends with it; a
// versioned shared object, "libz.so.1.2.13", counts as ".so"), when `path`
// has no extension (it claims nothing), or when the contents are empty.
bool ExtensionFits(std::string_view path, const Report& report);

}  // namespace sorn::cli

#endif  // SORN_TOOLS_COMMON_EXT_CHECK_H_
