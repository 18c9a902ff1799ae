// Shared-object load and unload on POSIX: the engine state is prepared when
// the object is loaded and released when it is unloaded (dlclose or exit).
#include "api/global_session.h"

namespace {

__attribute__((constructor)) void SornLibLoad() { sorn::CreateGlobalSession(); }
__attribute__((destructor)) void SornLibUnload() { sorn::ReleaseGlobalSession(); }

}  // namespace
