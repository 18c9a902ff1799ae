// The programs that `sorn` runs by the first word of its command line
// ("sorn serve ..."), each defined by its own tool.
#ifndef SORN_TOOLS_COMMON_COMMANDS_H_
#define SORN_TOOLS_COMMON_COMMANDS_H_

namespace sorn::serve {

// `sorn serve`: runs the server until SIGTERM or SIGINT. `argv[0]` is
// "serve". Returns the exit status: 0 after a stop, 1 when the server could
// not start (the pack, the root or the address), 2 on a usage error.
int ServeMain(int argc, char** argv);

}  // namespace sorn::serve

#endif  // SORN_TOOLS_COMMON_COMMANDS_H_
