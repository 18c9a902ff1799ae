// What the processor offers, for the string search's choice of kernel. The
// same on every system: the compiler's run-time check reads the processor's
// feature bits and, for AVX2 and AVX-512, that the system saves the wide
// registers.
#include "platform/platform.h"

namespace sorn::platform {

bool CpuHasSsse3() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  return __builtin_cpu_supports("ssse3");
#else
  return false;
#endif
}

bool CpuHasAvx2() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

bool CpuHasAvx512vbmi() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi");
#else
  return false;
#endif
}

}  // namespace sorn::platform
