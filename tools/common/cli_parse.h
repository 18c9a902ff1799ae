// The command-line parse that every tool ends the same way: --help and
// --version print and end with 0; every usage error is one message on
// standard error and exit status 2.
#ifndef SORN_TOOLS_COMMON_CLI_PARSE_H_
#define SORN_TOOLS_COMMON_CLI_PARSE_H_

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

namespace sorn::tools {

inline constexpr int kExitUsage = 2;

// Parses into `app`'s options. Returns -1 to go on, or the exit status to
// end with at once.
inline int ParseCommandLine(CLI::App& app, int argc, char** argv, const std::string& program) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << program << ": " << e.what() << "\nRun " << program << " --help for the options.\n";
    return kExitUsage;
  }
  return -1;
}

}  // namespace sorn::tools

#endif  // SORN_TOOLS_COMMON_CLI_PARSE_H_
