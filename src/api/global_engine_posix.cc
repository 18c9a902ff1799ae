// Shared-object load and unload on POSIX: the engine state is prepared when
// the object is loaded and released when it is unloaded (dlclose or exit).
#include "api/global_engine.h"

namespace {

__attribute__((constructor)) void SornLibLoad() { sorn::CreateGlobalEngine(); }
__attribute__((destructor)) void SornLibUnload() { sorn::ReleaseGlobalEngine(); }

}  // namespace
