// Per-thread storage of the statically linked C++ run-time inside
// SornLib.dll (see dll_runtime_win32.cc). DllMain drives its lifetime.
#ifndef SORN_API_DLL_RUNTIME_WIN32_H_
#define SORN_API_DLL_RUNTIME_WIN32_H_

namespace sorn {

// Runs the run-time's destructors for the calling thread's values (thread
// detach, and process detach for the unloading thread).
void RunThreadKeyDestructors();

// Runs the calling thread's destructors, frees every TLS slot that the
// run-time took and its emergency exception pool (process detach).
void ReleaseRuntimeSupport();

}  // namespace sorn

#endif  // SORN_API_DLL_RUNTIME_WIN32_H_
