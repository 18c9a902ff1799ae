/*
 * Moves bytes through raw descriptors and collects a child's exit status, retrying calls that a
 * signal interrupts. Draining polls its descriptors together, so a child that fills one pipe while
 * another is idle is still read. It must come before waiting: a child blocked on a full pipe would
 * not exit.
 */
#include "support/posix_io.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace sorn::testing {

void WriteAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void Drain(const std::vector<int>& fds, const std::vector<std::string*>& outs) {
  std::vector<pollfd> polls;
  for (int fd : fds) polls.push_back(pollfd{fd, POLLIN, 0});
  size_t open = fds.size();
  char buf[1 << 16];
  while (open > 0) {
    if (::poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t i = 0; i < polls.size(); ++i) {
      if (polls[i].fd < 0 || polls[i].revents == 0) continue;
      const ssize_t n = ::read(polls[i].fd, buf, sizeof buf);
      if (n > 0) {
        outs[i]->append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {  // a pty master reads EIO at the end
        ::close(polls[i].fd);
        // poll skips negative descriptors, so the slot stays and index i still matches outs[i].
        polls[i].fd = -1;
        --open;
      }
    }
  }
}

int Wait(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace sorn::testing
