// `sorn serve`: the entry point that `sorn` hands its command line to when
// the first argument is "serve".
#ifndef SORN_TOOLS_SERVE_SERVE_MAIN_H_
#define SORN_TOOLS_SERVE_SERVE_MAIN_H_

namespace sorn::serve {

// Runs the server until SIGTERM or SIGINT. `argv[0]` is "serve". Returns
// the exit status: 0 after a stop, 1 when the server could not start (the
// pack, the root or the address), 2 on a usage error.
int ServeMain(int argc, char** argv);

}  // namespace sorn::serve

#endif  // SORN_TOOLS_SERVE_SERVE_MAIN_H_
