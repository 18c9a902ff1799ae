// Descriptor and child-process helpers for the POSIX-only tests.
#ifndef SORN_TESTS_SUPPORT_POSIX_IO_H_
#define SORN_TESTS_SUPPORT_POSIX_IO_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace sorn::testing {

// Writes all of `s`, resuming after interruptions; stops at an error.
void WriteAll(int fd, const std::string& s);

// Reads every descriptor of `fds` to its end into the matching `outs`, and
// closes it (a pseudo-terminal master ends with an error, taken as the end).
void Drain(const std::vector<int>& fds, const std::vector<std::string*>& outs);

// The exit status of child `pid`, or 128 + the signal that ended it.
int Wait(pid_t pid);

}  // namespace sorn::testing

#endif  // SORN_TESTS_SUPPORT_POSIX_IO_H_
