// The state behind the four exported functions: one Engine with the
// exported functions' options, the path-taking load and submission, and
// the answers of Sorn_GetInfo. sornlib.cc keeps one process-wide Session;
// tests and tools that check the library's answers make their own.
#ifndef SORN_API_SESSION_H_
#define SORN_API_SESSION_H_

#include <cstdint>

#include "SornLib.h"
#include "engine/engine.h"
#include "sorn/status.h"

namespace sorn {

// The information codes, as the public header fixes them.
inline constexpr int32_t kInfoResultCount = SORN_INFO_RESULT_COUNT;
inline constexpr int32_t kInfoResultType = SORN_INFO_RESULT_TYPE;
inline constexpr int32_t kInfoResultExt = SORN_INFO_RESULT_EXT;
inline constexpr int32_t kInfoResultPoints = SORN_INFO_RESULT_POINTS;
inline constexpr int32_t kInfoLibVersion = SORN_INFO_LIB_VERSION;
inline constexpr int32_t kInfoDefCount = SORN_INFO_DEF_COUNT;
inline constexpr int32_t kInfoTextMax = SORN_INFO_TEXT_MAX;

class Session {
 public:
  Session() = default;
  // An engine with other options (tests that check the answers without
  // yielding).
  explicit Session(const Engine::Options& options) : engine_(options) {}

  // Replaces the definitions with folder + "SornDefs.SRN" (null: empty
  // folder) and returns the count its header declares (0 for no pack).
  // Empties the results and keeps the submission. `*status`, when given,
  // says why no pack could be read.
  int32_t LoadDefsPack(const char* folder, Status* status = nullptr);

  // Submits the named file (null: empty name): keeps the name and reads the
  // head, closing the file again. Empties the results.
  Status SubmitFile(const char* filename);

  Status Analyze() { return engine_.Analyze(); }

  // The answers of Sorn_GetInfo: by `code`, the result count, a rank's type
  // name or extension (copied into `buffer`, at most kInfoTextMax bytes and
  // a zero byte; `buffer` is emptied first), a rank's points, the library
  // version, the definition count; 0 for any other code.
  int32_t GetInfo(int32_t code, int32_t index, char* buffer) const;

  Engine& engine() { return engine_; }
  const Engine& engine() const { return engine_; }

 private:
  Engine engine_;
};

}  // namespace sorn

#endif  // SORN_API_SESSION_H_
