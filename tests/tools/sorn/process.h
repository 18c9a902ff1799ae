// Running the built sorn as a user would: arguments, standard input, and
// standard output and error kept apart, or standard error on a terminal.
#ifndef SORN_TESTS_TOOLS_SORN_PROCESS_H_
#define SORN_TESTS_TOOLS_SORN_PROCESS_H_

#include <string>
#include <vector>

namespace sorn::testing {

struct Outcome {
  int status = -1;  // exit status; 128 + signal when killed
  std::string out;
  std::string err;
};

// Runs `program` with `args`, feeding `input` to its standard input (which
// is closed after it) through a pipe.
Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& input = "");

// The same with standard error (and standard input) on a pseudo-terminal;
// `err` holds what the terminal showed.
Outcome RunProgramOnTerminal(const std::string& program, const std::vector<std::string>& args);

}  // namespace sorn::testing

#endif  // SORN_TESTS_TOOLS_SORN_PROCESS_H_
