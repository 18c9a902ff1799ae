// `sorn serve` where the server is not built (Windows): one line that says
// so, and the usage status.
#include <cstdio>

#include "commands.h"

namespace sorn::serve {

int ServeMain(int, char**) {
  std::fprintf(stderr,
               "sorn: serve: this build of sorn has no HTTP server (Linux builds have it)\n");
  return 2;
}

}  // namespace sorn::serve
