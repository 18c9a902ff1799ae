// sorn::Source: where the bytes of one identification come from. A source
// offers its size and positioned reads; the engine alone decides what to
// read from it (the head, then at most the ScanText of the string test; both
// are defined in docs/identification.md).
#ifndef SORN_SOURCE_H_
#define SORN_SOURCE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "sorn/status.h"

namespace sorn {

// What an analysis reads of contents of `size` bytes: the head, the first
// min(size, kHeadBytes) bytes, for the pattern test; for the string test,
// the whole contents up to kWholeFileLimit bytes, else the first and the
// last kSliceBytes joined by one "|" byte.
inline constexpr uint32_t kHeadBytes = 2048;
inline constexpr uint64_t kWholeFileLimit = 10485760;
inline constexpr uint64_t kSliceBytes = kWholeFileLimit / 2;

class Source {
 public:
  virtual ~Source() = default;

  // The size of the contents in bytes. A named file is opened here (again,
  // after Release) and its size taken anew. Failure: kCannotOpen with the
  // reason; nothing needs releasing then.
  virtual Status Size(uint64_t* size) = 0;

  // Reads `n` bytes at `offset` into `out`, after a successful Size. Bytes
  // past the end of the contents are set to zero, and `*got` is the count
  // that came from the contents. On a read error a source either reports it
  // (the submission or analysis then fails with it) or sets the bytes it
  // could not read to blanks (0x20), as such a read leaves them (see
  // docs/identification.md, "Reads that fail"); the caller need not prepare `out`.
  virtual Status ReadAt(uint64_t offset, char* out, size_t n, size_t* got) = 0;

  // Gives back what Size took (a named file is closed). Called after the
  // head is read and after the ScanText is read.
  virtual void Release() {}

  // Whether reads of a few hundred KiB cost about what one read of the same
  // bytes in all costs (a file, memory): an engine may then read the
  // ScanText in pieces (Engine::Options::scan_in_pieces). A source whose
  // every read is a request of its own (a remote object) says no, and is
  // read in at most two reads.
  virtual bool SmallReadsAreCheap() const { return false; }
};

// A named file, opened for shared reading only (never created, never
// written) through the platform's file operations. Anything that is not a
// regular file opens, has size 0 and reads as empty (docs/identification.md,
// "The head"); a folder fails to open.
class FileSource final : public Source {
 public:
  struct Options {
    // Keep the file open from the head to the ScanText (one open in all)
    // instead of opening it again for the ScanText; its size is taken anew.
    bool keep_open = false;
    // Report a read error instead of leaving the bytes not read as they were.
    bool report_read_errors = false;
    // Windows: the name is 8-bit text in the system's ANSI code page (the
    // C functions' text), not UTF-8. Other systems take names as bytes.
    bool system_code_page = false;
  };

  explicit FileSource(std::string name);
  FileSource(std::string name, Options options);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  // Opens the file now, when it is not open (Size does the same). After
  // success, regular() tells whether it is a regular file.
  Status Open();
  bool regular() const { return regular_; }
  const std::string& name() const { return name_; }

  Status Size(uint64_t* size) override;
  Status ReadAt(uint64_t offset, char* out, size_t n, size_t* got) override;
  void Release() override;
  bool SmallReadsAreCheap() const override { return true; }

 private:
  void Close();

  std::string name_;
  Options options_;
  intptr_t handle_ = -1;  // the platform's handle while open
  bool open_ = false;
  bool regular_ = false;
  bool size_fresh_ = false;  // the open took the size just now: no need to ask again
  uint64_t size_at_open_ = 0;
  uint64_t position_ = 0;
};

// Bytes in memory that the caller keeps alive for as long as the source is
// used. Gives exactly what a regular file of those bytes gives.
class MemorySource final : public Source {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  // A source that holds its own copy of the bytes.
  static std::unique_ptr<MemorySource> Holding(std::string bytes);

  Status Size(uint64_t* size) override;
  Status ReadAt(uint64_t offset, char* out, size_t n, size_t* got) override;
  bool SmallReadsAreCheap() const override { return true; }

 private:
  std::string held_;
  std::string_view bytes_;
};

// A stream of unknown length (standard input, a pipe, an upload, a remote
// object), read once from start to end in bounded memory: it keeps the
// first kSliceBytes bytes and a ring of the last kSliceBytes, so at most
// 10 MiB whatever the stream's length, and gives exactly the head and the
// ScanText that a regular file of the same bytes gives.
//
// Bytes are pushed in with Feed and the end is marked with Finish; or a
// reader function is given, which Size calls until it reports the end.
class StreamSource final : public Source {
 public:
  // Reads up to `n` bytes into `out`; `*got` 0 means the end. A failed
  // status ends the stream with that failure.
  using Reader = std::function<Status(char* out, size_t n, size_t* got)>;

  StreamSource() = default;
  explicit StreamSource(Reader reader) : reader_(std::move(reader)) {}

  void Feed(std::string_view bytes);
  // The end of the stream; a failed status is what Size then reports.
  void Finish(Status status = Status());
  // Starts a new stream (no bytes, not finished), keeping the memory the
  // last one was kept in: a host that streams many short members one after
  // another allocates once. The reader stays.
  void Restart();
  // The bytes of memory held for what is kept, used or not.
  size_t capacity() const { return first_.capacity() + ring_.capacity(); }

  // Every byte the stream carried, also those not kept.
  uint64_t total() const { return total_; }
  bool finished() const { return finished_; }

  Status Size(uint64_t* size) override;
  Status ReadAt(uint64_t offset, char* out, size_t n, size_t* got) override;
  bool SmallReadsAreCheap() const override { return true; }

 private:
  Reader reader_;
  bool finished_ = false;
  Status status_;
  uint64_t total_ = 0;
  std::string first_;  // the first kSliceBytes bytes
  std::string ring_;   // every later byte, the last kSliceBytes of them
  size_t ring_pos_ = 0;
};

}  // namespace sorn

#endif  // SORN_SOURCE_H_
