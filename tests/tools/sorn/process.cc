/*
 * Runs a program as a child process and returns its exit status with what it wrote. The output is
 * drained while the child runs, and the child is waited for after that, so full pipes cannot stall
 * it. The two runners differ in what the child gets as standard input and error: pipes, or a
 * pseudo-terminal.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

#include "support/posix_io.h"

namespace sorn::testing {
namespace {

// The pointers lead into the given strings, which must outlive the vector; execv needs the null at
// the end.
std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

void Pipe(int fds[2]) {
  // Close-on-exec drops the child's spare copies at execv. A kept write end of its own input would
  // hide the end of input from it.
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

}  // namespace

Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& input) {
  int in[2], out[2], err[2];
  Pipe(in);
  Pipe(out);
  Pipe(err);
  auto argv = Argv(program, args);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // Input is fed from a thread of its own because a child may fill its output pipe before reading
  // everything; feeding first and draining later could block both sides.
  std::thread feeder([&] {
    ::signal(SIGPIPE, SIG_IGN);
    size_t done = 0;
    while (done < input.size()) {
      const ssize_t n = ::write(in[1], input.data() + done, input.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(in[1]);
  });
  Outcome o;
  Drain({out[0], err[0]}, {&o.out, &o.err});
  feeder.join();
  o.status = Wait(pid);
  return o;
}

Outcome RunProgramOnTerminal(const std::string& program, const std::vector<std::string>& args) {
  int out[2];
  Pipe(out);
  auto argv = Argv(program, args);
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  Outcome o;
  Drain({out[0], master}, {&o.out, &o.err});
  o.status = Wait(pid);
  return o;
}

}  // namespace sorn::testing
