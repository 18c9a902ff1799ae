// Running a piece of a test in a forked child under a watchdog, so that a
// crash or a hang fails that case and not the whole suite; and the shared
// library opened there afresh, as a host opens it.
#ifndef SORN_TESTS_HOSTILE_CHILD_H_
#define SORN_TESTS_HOSTILE_CHILD_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sorn::hostile {

// The four exported functions of a freshly loaded libSornLib.so.
struct Api {
  void* handle = nullptr;
  int32_t (*load)(const char*) = nullptr;
  int32_t (*submit)(const char*) = nullptr;
  int32_t (*analyze)() = nullptr;
  int32_t (*info)(int32_t, int32_t, char*) = nullptr;
};

// Forks; the child loads the library from `library`, runs `body` with an
// alarm of `seconds` and hands back what `body` returned. When the child
// does not end normally the answer says why ("<killed by signal 14 (Alarm
// clock): no answer within 60 s>", "<cannot load ...>").
std::string InChild(const std::string& library, const std::function<std::string(const Api&)>& body,
                    unsigned seconds = 60);

// "N results | Type (EXT) points | ..." for ranks 1..N (at most 20).
std::string Results(const Api& api);

// The process's peak resident set in KiB (VmHWM), and a reset of it to the
// current resident set, where the kernel allows it.
int64_t PeakRssKiB();
void ResetPeakRss();

// Runs `program` with `args` and `input` on standard input, with a watchdog
// of `seconds`; as the user `uid` when it is not negative.
struct ProgramRun {
  int status = -1;  // exit status; 128 + signal when killed
  std::string out, err;
};
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input = "", unsigned seconds = 120, int uid = -1);

// Whether the user `uid` may run `program`: not when a folder on its path is
// closed to others (a build in a private folder), nor when this process
// cannot become that user.
bool CanRunAs(const std::string& program, int uid);

}  // namespace sorn::hostile

#endif  // SORN_TESTS_HOSTILE_CHILD_H_
