/*
 * Forks children to do test work and turns whatever becomes of them into a value the parent can
 * compare. InChild sends the body's text back through a pipe; RunProgram replaces the child by
 * another program and collects its two output streams; CanRunAs needs nothing but the exit status.
 * Where pipes are used, the parent first closes the ends it gave away, since a write end still
 * open there would hold off the end of file, then drains, and waits for the child last.
 */
#include "child.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "support/posix_io.h"

namespace sorn::hostile {
namespace {

using testing::Drain;
using testing::Wait;
using testing::WriteAll;

void Pipe(int fds[2]) {
  // Close-on-exec: the copies that dup2 makes lose the flag, so an executed program keeps just its
  // three standard streams and can see the end of its input.
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

int64_t StatusKiB(const char* key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    // stoll skips the blanks and stops at the unit: "VmHWM:   5120 kB" gives 5120. A key that is
    // not found gives -1.
    if (line.rfind(key, 0) == 0) return std::stoll(line.substr(std::strlen(key)));
  }
  return -1;
}

}  // namespace

std::string InChild(const std::string& library, const std::function<std::string(const Api&)>& body,
                    unsigned seconds) {
  int fds[2];
  Pipe(fds);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::alarm(seconds);
    Api api;
    api.handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!api.handle) {
      WriteAll(fds[1], std::string("<cannot load the library: ") + ::dlerror() + ">");
      ::_exit(3);
    }
    api.load = reinterpret_cast<decltype(api.load)>(::dlsym(api.handle, "Sorn_LoadDefsPack"));
    api.submit = reinterpret_cast<decltype(api.submit)>(::dlsym(api.handle, "Sorn_SubmitFileA"));
    api.analyze = reinterpret_cast<decltype(api.analyze)>(::dlsym(api.handle, "Sorn_Analyze"));
    api.info = reinterpret_cast<decltype(api.info)>(::dlsym(api.handle, "Sorn_GetInfo"));
    if (!api.load || !api.submit || !api.analyze || !api.info) {
      WriteAll(fds[1], "<a function is not exported>");
      ::_exit(3);
    }
    std::string answer;
    // An exception let through would unwind into the child's copy of the calling test.
    try {
      answer = body(api);
    } catch (const std::exception& e) {
      answer = std::string("<the test's own code threw: ") + e.what() + ">";
    }
    WriteAll(fds[1], answer);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string answer;
  // Drained before the wait: an answer larger than the pipe holds would block the child for good
  // if the parent waited first.
  Drain({fds[0]}, {&answer});
  const int status = Wait(pid);
  if (status == 0) return answer;
  std::string why = "<child ended with status " + std::to_string(status);
  if (status > 128) {
    why += std::string(" (") + ::strsignal(status - 128) + ")";
    if (status - 128 == SIGALRM) why += ": no answer within " + std::to_string(seconds) + " s";
  }
  return why + "> " + answer;
}

std::string Results(const Api& api) {
  char buf[4096];
  const int32_t n = api.info(1, 0, buf);
  std::string s = std::to_string(n) + " results";
  for (int32_t r = 1; r <= n && r <= 20; ++r) {
    api.info(2, r, buf);
    s += std::string(" | ") + buf;
    api.info(3, r, buf);
    s += std::string(" (") + buf + ") " + std::to_string(api.info(4, r, nullptr));
  }
  return s;
}

int64_t PeakRssKiB() { return StatusKiB("VmHWM:"); }

void ResetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

bool CanRunAs(const std::string& program, int uid) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Groups and gid first: once setuid has given up root, the process may no longer change them.
    const bool became = ::setgroups(0, nullptr) == 0 && ::setgid(static_cast<gid_t>(uid)) == 0 &&
                        ::setuid(static_cast<uid_t>(uid)) == 0;
    ::_exit(became && ::access(program.c_str(), X_OK) == 0 ? 0 : 1);
  }
  return pid > 0 && Wait(pid) == 0;
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input, unsigned seconds, int uid) {
  int in[2], out[2], err[2];
  Pipe(in);
  Pipe(out);
  Pipe(err);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::alarm(seconds);  // kept across exec
    if (uid >= 0 && (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(uid)) != 0 ||
                     ::setuid(static_cast<uid_t>(uid)) != 0)) {
      ::_exit(126);
    }
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // The inputs of these tests are small: written whole before the outputs
  // are read.
  ::signal(SIGPIPE, SIG_IGN);
  WriteAll(in[1], input);
  ::close(in[1]);
  ProgramRun r;
  // Both together: reading one to its end first would stall a program that has filled the other.
  Drain({out[0], err[0]}, {&r.out, &r.err});
  r.status = Wait(pid);
  return r;
}

}  // namespace sorn::hostile
