// The identifier's content sources. Each gives exactly what the library's
// own file source gives for the same bytes in a regular file, but reads
// through one descriptor that it opened itself, so that pipes and standard
// input work and a failure comes with its reason.
#ifndef SORN_TOOLS_SORN_SOURCES_H_
#define SORN_TOOLS_SORN_SOURCES_H_

#include <cstdint>
#include <memory>
#include <string>

#include "engine/engine.h"

namespace sorn::cli {

// A ContentSource that can say why it failed and how long its input is.
class ToolSource : public ContentSource {
 public:
  // Why the last read failed; empty after success.
  const std::string& error() const { return error_; }
  // Bytes in the input: the file's size, or everything the stream carried.
  virtual uint64_t size() const = 0;

 protected:
  std::string error_;
};

// A regular file, open on `fd` (owned: closed by the destructor). The head
// and the ScanText are read with positioned reads; the size is taken anew
// for the ScanText, as the library does when it opens the file again,
// except for a file that the head read took whole (2048 bytes or fewer):
// its contents are those same bytes, not read a second time.
std::unique_ptr<ToolSource> MakeRegularFileSource(int fd, uint64_t size);

// A stream that need not be seekable (a pipe, standard input), read to its
// end at the first ReadHead, in bounded memory: the whole stream up to
// 10485760 bytes, else its first 5242880 bytes and its last 5242880 (a ring
// buffer for the tail). `fd` is closed by the destructor when `owned`.
std::unique_ptr<ToolSource> MakeStreamSource(int fd, bool owned);

}  // namespace sorn::cli

#endif  // SORN_TOOLS_SORN_SOURCES_H_
