// GET /v1/identify?path=REL: a file or folder beneath the root, looked up
// by Root (never anything outside it); with recursive=1 a folder is walked
// as `sorn -r` walks it (depth first, names in byte order, links and
// special files reported, not followed or read) and answered in JSON Lines.
#ifndef SORN_TOOLS_SERVE_PATH_ANSWERS_H_
#define SORN_TOOLS_SERVE_PATH_ANSWERS_H_

#include <memory>
#include <string>
#include <vector>

#include "answers.h"
#include "beneath.h"

namespace sorn::serve {

// The status that answers a refused lookup: 403, 404 or 500.
int RefusalStatus(const Refusal& refusal);

// The record of REL (a folder without recursive=1 is reported as a
// folder), or the refusal.
Reply PathReply(const Root& root, const IdentifyParams& params,
                const std::shared_ptr<const LoadedPack>& pack, Metrics* metrics);

// The records of a walk, made a few at a time.
class PathWalk {
 public:
  // Folders deeper than this below REL are reported as skipped.
  static constexpr size_t kMaxDepth = 64;

  // A walk from REL, or nullptr with `*refusal` set.
  static std::unique_ptr<PathWalk> Start(const Root& root, const IdentifyParams& params,
                                         std::shared_ptr<const LoadedPack> pack, Metrics* metrics,
                                         Reply* refusal);

  // Appends the next records, one a line, until `out` holds about
  // `budget` bytes or `entries` entries were looked at. False once the walk
  // has ended (nothing appended then).
  bool Next(std::string* out, size_t budget, size_t entries);

  // The walk's last line: {"status":"end","complete":true,"records":N}, or
  // with "complete":false and a "detail" that says why it was cut short.
  std::string End(bool complete, const std::string& why) const;

  const std::string& pack_sha256() const { return pack_->sha256; }

 private:
  struct Level {
    UniqueFd fd;
    std::string path;  // as the records name it
    std::vector<std::string> names;
    size_t next = 0;
  };
  PathWalk(const Root& root, const IdentifyParams& params, std::shared_ptr<const LoadedPack> pack,
           Metrics* metrics);
  void Emit(const cli::Report& report, std::string* out);
  void Enter(UniqueFd fd, std::string path, std::string* out);
  void Visit(Entry entry, const std::string& path, std::string* out);

  const Root& root_;
  IdentifyParams params_;
  std::shared_ptr<const LoadedPack> pack_;
  Metrics* metrics_;
  std::vector<Level> stack_;
  std::string first_;  // the records of REL itself, when it is not a folder
  uint64_t records_ = 0;
};

}  // namespace sorn::serve

#endif  // SORN_TOOLS_SERVE_PATH_ANSWERS_H_
