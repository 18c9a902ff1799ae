// The threads-library calls of the statically linked C++ run-time, served by
// SornLib.dll itself.
//
// libstdc++ and libgcc call pthread_once (exception-frame registration while
// the DLL loads, std::call_once) and the pthread_key_* functions (emulated
// thread_local storage, which std::call_once and exceptions use). The threads
// library answers them with a record of the calling thread that holds a TLS
// slot, an event and a duplicated thread handle, and no unload of the DLL
// gives these back: every LoadLibrary/FreeLibrary cycle of a host would lose
// them, and after about a thousand cycles the process would run out of TLS
// slots and die in the next load. The linker sends these calls here instead
// (-Wl,--wrap=..., see cmake/windows.cmake); the keys are plain Win32 TLS
// slots that process detach frees.
//
// Process detach also gives back the run-time's emergency pool for
// exceptions (about 19 KB taken at load, which an unload would leave behind).
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <pthread.h>
#include <windows.h>

#include <cerrno>

namespace __gnu_cxx {
void __freeres() noexcept;  // libstdc++: frees its emergency exception pool
}

#include "api/dll_runtime_win32.h"

namespace {

// The run-time creates a handful of keys; 64 leave room to spare.
constexpr unsigned kMaxKeys = 64;

struct Key {
  DWORD slot = TLS_OUT_OF_INDEXES;
  void (*destructor)(void*) = nullptr;
};

Key g_keys[kMaxKeys];
SRWLOCK g_keys_lock = SRWLOCK_INIT;

Key* FindKey(pthread_key_t key) {
  if (key >= kMaxKeys || g_keys[key].slot == TLS_OUT_OF_INDEXES) return nullptr;
  return &g_keys[key];
}

}  // namespace

extern "C" {

// 0 not run, 2 running, 1 done; PTHREAD_ONCE_INIT is 0.
int __wrap_pthread_once(pthread_once_t* once, void (*init)(void)) {
  static_assert(sizeof(pthread_once_t) == sizeof(LONG));
  volatile LONG* state = reinterpret_cast<volatile LONG*>(once);
  for (;;) {
    const LONG seen = ::InterlockedCompareExchange(state, 2, 0);
    if (seen == 0) {
      init();
      ::InterlockedExchange(state, 1);
      return 0;
    }
    if (seen == 1) return 0;
    ::Sleep(0);  // another thread runs init
  }
}

int __wrap_pthread_key_create(pthread_key_t* key, void (*destructor)(void*)) {
  const DWORD slot = ::TlsAlloc();
  if (slot == TLS_OUT_OF_INDEXES) return EAGAIN;
  ::AcquireSRWLockExclusive(&g_keys_lock);
  for (unsigned i = 0; i < kMaxKeys; ++i) {
    if (g_keys[i].slot == TLS_OUT_OF_INDEXES) {
      g_keys[i] = Key{slot, destructor};
      ::ReleaseSRWLockExclusive(&g_keys_lock);
      *key = i;
      return 0;
    }
  }
  ::ReleaseSRWLockExclusive(&g_keys_lock);
  ::TlsFree(slot);
  return EAGAIN;
}

int __wrap_pthread_key_delete(pthread_key_t key) {
  ::AcquireSRWLockExclusive(&g_keys_lock);
  Key* k = FindKey(key);
  if (k) {
    ::TlsFree(k->slot);
    *k = Key();
  }
  ::ReleaseSRWLockExclusive(&g_keys_lock);
  return k ? 0 : EINVAL;
}

void* __wrap_pthread_getspecific(pthread_key_t key) {
  const Key* k = FindKey(key);
  if (!k) return nullptr;
  // TlsGetValue sets the last error; a caller in the middle of a file
  // operation must still see its own.
  const DWORD error = ::GetLastError();
  void* value = ::TlsGetValue(k->slot);
  ::SetLastError(error);
  return value;
}

int __wrap_pthread_setspecific(pthread_key_t key, const void* value) {
  const Key* k = FindKey(key);
  if (!k) return EINVAL;
  return ::TlsSetValue(k->slot, const_cast<void*>(value)) ? 0 : ENOMEM;
}

}  // extern "C"

namespace sorn {

void RunThreadKeyDestructors() {
  // As POSIX threads do at thread exit: a destructor may set values again,
  // so a few rounds.
  for (int round = 0; round < 4; ++round) {
    bool any = false;
    for (unsigned i = 0; i < kMaxKeys; ++i) {
      const Key k = g_keys[i];
      if (k.slot == TLS_OUT_OF_INDEXES || !k.destructor) continue;
      void* value = ::TlsGetValue(k.slot);
      if (!value) continue;
      ::TlsSetValue(k.slot, nullptr);
      k.destructor(value);
      any = true;
    }
    if (!any) return;
  }
}

void ReleaseRuntimeSupport() {
  RunThreadKeyDestructors();
  ::AcquireSRWLockExclusive(&g_keys_lock);
  for (Key& k : g_keys) {
    if (k.slot != TLS_OUT_OF_INDEXES) ::TlsFree(k.slot);
    k = Key();
  }
  ::ReleaseSRWLockExclusive(&g_keys_lock);
  __gnu_cxx::__freeres();
}

}  // namespace sorn
