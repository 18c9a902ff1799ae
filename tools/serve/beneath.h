// Files beneath one folder, the root, and nothing outside it: a relative
// name is walked one component at a time with openat and O_NOFOLLOW from
// the root's descriptor, so no "..", absolute name, symbolic link or mount
// leads out, whatever the folder holds or how it changes meanwhile.
#ifndef SORN_TOOLS_SERVE_BENEATH_H_
#define SORN_TOOLS_SERVE_BENEATH_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sorn/source.h"
#include "sorn/status.h"

namespace sorn::serve {

// A file descriptor, closed with its owner.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// A regular file's contents read through its open descriptor (not owned),
// as a FileSource reads a named file: read errors are reported.
class DescriptorSource final : public Source {
 public:
  explicit DescriptorSource(int fd) : fd_(fd) {}
  Status Size(uint64_t* size) override;
  Status ReadAt(uint64_t offset, char* out, size_t n, size_t* got) override;

 private:
  int fd_;
};

// What a name beneath the root is.
struct Entry {
  enum class Kind { kFile, kFolder, kLink, kSpecial, kMount };
  Kind kind = Kind::kFile;
  UniqueFd fd;         // kFile: open for reading; kFolder: open for listing
  std::string detail;  // kLink: its target; kSpecial: what it is
};

// Why a name was not looked up.
struct Refusal {
  enum class Why {
    kNone,
    kOutside,    // the name leads out of the root, or could
    kMissing,    // some component does not exist
    kForbidden,  // not readable by the server
    kFailed,     // anything else
  };
  Why why = Why::kNone;
  std::string message;  // "REL: reason"
  bool refused() const { return why != Why::kNone; }
};

class Root {
 public:
  // Opens `folder` (any name the operator gives, links followed).
  static Status Open(const std::string& folder, std::unique_ptr<Root>* root);

  // Looks up `rel`: a relative name of components separated by "/"; empty
  // and "." components are skipped. Refused (kOutside) for an empty name,
  // NUL, an absolute name, "..", a symbolic link at any step, or a step
  // onto another mount; kMissing when a component does not exist. The last
  // component's kind decides: a regular file is opened for reading, a
  // folder for listing, a link or special file is only looked at (a link
  // named as the last component is refused all the same).
  Refusal Lookup(std::string_view rel, Entry* entry) const;

  // What `name` in the open folder `dir` is, opened as Lookup opens the
  // last component, except that a symbolic link is reported as kLink (with
  // its target) and a folder on another mount as kMount (not opened).
  // Fails with the reason.
  Status Look(int dir, const std::string& name, Entry* entry) const;

  const std::string& folder() const { return folder_; }

 private:
  Root(std::string folder, UniqueFd fd, uint64_t dev, uint64_t mount);
  bool SameMount(int fd) const;
  // Look's work: 0, an errno, or -1 for a file replaced while being opened.
  int LookErrno(int dir, const std::string& name, Entry* entry) const;

  std::string folder_;
  UniqueFd fd_;
  uint64_t dev_;
  uint64_t mount_;  // the mount's id, 0 when the kernel does not tell
};

// The names in the open folder `dir` (not "." and ".."), in byte order.
Status ListFolder(int dir, std::vector<std::string>* names);

}  // namespace sorn::serve

#endif  // SORN_TOOLS_SERVE_BENEATH_H_
