// The process-wide session behind the exported functions (sornlib.cc defines
// it). Created when the library is loaded and released when it is unloaded:
// dllmain.cc on Windows, global_session_posix.cc elsewhere.
#ifndef SORN_API_GLOBAL_SESSION_H_
#define SORN_API_GLOBAL_SESSION_H_

#include <new>

#include "api/session.h"

namespace sorn {

bool CreateGlobalSession();   // an empty session; false without memory
void ReleaseGlobalSession();  // every table and text released
Session* GlobalSession();

}  // namespace sorn

#endif  // SORN_API_GLOBAL_SESSION_H_
