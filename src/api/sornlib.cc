// The four exported functions over one process-wide session. Each is a thin
// shim: the session's statuses become the 0/1 results here, and nothing may
// escape across the boundary, so any exception (only an allocation failure
// can occur) ends in the function's failure value.
#include "SornLib.h"

#include "api/global_session.h"

namespace sorn {
namespace {

Session* g_session = nullptr;

}  // namespace

bool CreateGlobalSession() {
  if (g_session) return true;
  g_session = new (std::nothrow) Session();
  return g_session != nullptr;
}

void ReleaseGlobalSession() {
  delete g_session;
  g_session = nullptr;
}

Session* GlobalSession() {
  // Hosts that load the library without DllMain-style notifications (static
  // initialisation on POSIX) still find a session.
  if (!g_session) CreateGlobalSession();
  return g_session;
}

}  // namespace sorn

extern "C" {

SORN_EXPORT int32_t SORN_CALL Sorn_LoadDefsPack(const char* folder) {
  try {
    sorn::Session* e = sorn::GlobalSession();
    return e ? e->LoadDefsPack(folder) : 0;
  } catch (...) {
    return 0;
  }
}

SORN_EXPORT int32_t SORN_CALL Sorn_SubmitFileA(const char* filename) {
  try {
    sorn::Session* e = sorn::GlobalSession();
    return e && e->SubmitFile(filename).ok() ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

SORN_EXPORT int32_t SORN_CALL Sorn_Analyze(void) {
  try {
    sorn::Session* e = sorn::GlobalSession();
    return e && e->Analyze().ok() ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

SORN_EXPORT int32_t SORN_CALL Sorn_GetInfo(int32_t code, int32_t index, char* buffer) {
  try {
    sorn::Session* e = sorn::GlobalSession();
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
