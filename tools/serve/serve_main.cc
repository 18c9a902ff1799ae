#include <malloc.h>

#include <cstdio>
#include <exception>
#include <string>

#include "commands.h"
#include "log.h"
#include "options.h"
#include "server.h"

namespace sorn::serve {

int ServeMain(int argc, char** argv) {
  ServeOptions options;
  if (const int status = ParseServeArgs(argc, argv, &options); status >= 0) return status;
  // The buffers of a large upload (up to 10 MiB each) are mapped and given
  // back when freed, instead of staying with a thread's heap: resident
  // memory follows the uploads in hand, not the largest ever seen.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  try {
    Server server(options);
    std::string error;
    if (!server.Open(&error)) {
      std::fprintf(stderr, "sorn serve: %s\n", error.c_str());
      return 1;
    }
    server.HandleSignals();
    const std::string host =
        options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host;
    // Always said, also with --quiet: a caller that asked for port 0 needs it.
    std::fprintf(stderr, "sorn serve: listening on http://%s:%u/\n", host.c_str(),
                 static_cast<unsigned>(server.port()));
    std::fflush(stderr);
    server.Run();
    Log::Stderr().Flush(std::chrono::seconds(1));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sorn serve: %s\n", e.what());
    return 1;
  }
}

}  // namespace sorn::serve
