// Runs commands as whole processes, all at once, and says what they cost as
// the kernel counts it: wall seconds from the first start to the last exit,
// the CPU seconds (user and system) of all of them, the largest peak
// resident memory of one of them, and the exit status of each. Spawned
// from this small process, a command's peak memory is its own (a process
// started by a large one inherits that one's resident size until it
// executes the command). Standard output goes to /dev/null.
//   sorn_measure COMMAND [ARG...] [--and COMMAND [ARG...]]...
// Prints: WALL CPU PEAK_KIB STATUS...
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::vector<char*>> commands(1);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--and") == 0) {
      commands.emplace_back();
    } else {
      commands.back().push_back(argv[i]);
    }
  }
  for (auto& c : commands) {
    if (c.empty()) {
      std::fprintf(stderr, "usage: %s COMMAND [ARG...] [--and COMMAND [ARG...]]...\n", argv[0]);
      return 2;
    }
    c.push_back(nullptr);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<pid_t> pids;
  const auto start = std::chrono::steady_clock::now();
  for (auto& c : commands) {
    pid_t pid;
    const int err = posix_spawnp(&pid, c[0], &actions, nullptr, c.data(), environ);
    if (err != 0) {
      std::fprintf(stderr, "sorn_measure: %s: %s\n", c[0], std::strerror(err));
      return 2;
    }
    pids.push_back(pid);
  }
  double cpu = 0;
  long peak = 0;
  std::string statuses;
  for (const pid_t pid : pids) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0) return 2;
    cpu += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    if (usage.ru_maxrss > peak) peak = usage.ru_maxrss;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    statuses += " " + std::to_string(code);
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.6f %.6f %ld%s\n", wall, cpu, peak, statuses.c_str());
  return 0;
}
