// The four exported functions over one process-wide engine. Each is a thin
// shim: the engine's statuses become the 0/1 results here, and nothing may
// escape across the boundary, so any exception (only an allocation failure
// can occur) ends in the function's failure value.
#include "SornLib.h"

#include "api/global_engine.h"

namespace sorn {
namespace {

Engine* g_engine = nullptr;

}  // namespace

bool CreateGlobalEngine() {
  if (g_engine) return true;
  g_engine = new (std::nothrow) Engine();
  return g_engine != nullptr;
}

void ReleaseGlobalEngine() {
  delete g_engine;
  g_engine = nullptr;
}

Engine* GlobalEngine() {
  // Hosts that load the library without DllMain-style notifications (static
  // initialisation on POSIX) still find an engine.
  if (!g_engine) CreateGlobalEngine();
  return g_engine;
}

}  // namespace sorn

extern "C" {

SORN_EXPORT int32_t SORN_CALL Sorn_LoadDefsPack(const char* folder) {
  try {
    sorn::Engine* e = sorn::GlobalEngine();
    return e ? e->LoadDefsPack(folder) : 0;
  } catch (...) {
    return 0;
  }
}

SORN_EXPORT int32_t SORN_CALL Sorn_SubmitFileA(const char* filename) {
  try {
    sorn::Engine* e = sorn::GlobalEngine();
    return e && e->SubmitFile(filename).ok() ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

SORN_EXPORT int32_t SORN_CALL Sorn_Analyze(void) {
  try {
    sorn::Engine* e = sorn::GlobalEngine();
    return e && e->Analyze().ok() ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

SORN_EXPORT int32_t SORN_CALL Sorn_GetInfo(int32_t code, int32_t index, char* buffer) {
  try {
    sorn::Engine* e = sorn::GlobalEngine();
    if (!e) {
      if (buffer) buffer[0] = '\0';
      return 0;
    }
    return e->GetInfo(code, index, buffer);
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
