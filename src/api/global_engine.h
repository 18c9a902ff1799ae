// The process-wide engine behind the exported functions (sornlib.cc defines
// it). Created when the library is loaded and released when it is unloaded:
// dllmain.cc on Windows, global_engine_posix.cc elsewhere.
#ifndef SORN_API_GLOBAL_ENGINE_H_
#define SORN_API_GLOBAL_ENGINE_H_

#include <new>

#include "engine/engine.h"

namespace sorn {

bool CreateGlobalEngine();   // an empty engine state; false without memory
void ReleaseGlobalEngine();  // every table and text released
Engine* GlobalEngine();

}  // namespace sorn

#endif  // SORN_API_GLOBAL_ENGINE_H_
