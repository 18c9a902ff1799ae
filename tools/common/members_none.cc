// -Z in a build without libarchive (the Windows build): no archive is
// walked, so every file is identified as it stands, and sorn says once why
// (InsideUnavailable).
#include "members.h"

namespace sorn::cli {

const char* InsideUnavailable() {
  return "this build of sorn cannot read archives (it is built without libarchive): "
         "archives are identified as they stand";
}

Report::Walk WalkInside(const Identifier&, const Request&, Source&, const std::string&,
                        const InsideOptions&, const std::function<void(Report&&)>&) {
  return Report::Walk();
}

}  // namespace sorn::cli
