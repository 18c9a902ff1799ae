// -z in a build with neither libarchive nor zlib: nothing is taken
// for a compression format, so every file is identified as it stands, and
// sorn says once why (UnpackUnavailable).
#include "unpack.h"

namespace sorn::cli {

const char* UnpackUnavailable() {
  return "this build of sorn cannot decompress (it is built without libarchive): "
         "compressed files are identified as they stand";
}

bool IsCompression(std::string_view) { return false; }

Status Unpack(std::string_view, Source& compressed, StreamSource* inner, bool* cut) {
  *cut = false;
  compressed.Release();
  inner->Finish();
  return Status::InvalidArgument(UnpackUnavailable());
}

}  // namespace sorn::cli
