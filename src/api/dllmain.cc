// The DLL's load and unload notifications drive the process-wide engine:
// process attach prepares an empty engine state (nothing is read from disk;
// the pack is loaded only when the host asks), process detach releases every
// table and text, then the run-time's per-thread storage. Thread
// notifications leave the engine state alone.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "api/dll_runtime_win32.h"
#include "api/global_session.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD reason, LPVOID /*reserved*/) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      // Fails only for want of memory; the library then does not load.
      return sorn::CreateGlobalSession() ? TRUE : FALSE;
    case DLL_PROCESS_DETACH:
      sorn::ReleaseGlobalSession();
      sorn::ReleaseRuntimeSupport();
      return TRUE;
    case DLL_THREAD_DETACH:
      // The run-time's values for the ending thread (emulated thread_local).
      sorn::RunThreadKeyDestructors();
      return TRUE;
    case DLL_THREAD_ATTACH:
    default:
      return TRUE;
  }
}
