// Looking at an input before anything is read: what kind of name it is, and
// for what can be read, the source to read it from. A name is looked at
// before it is opened, so that a device, a pipe met during a walk or a
// folder is never opened.
#ifndef SORN_TOOLS_COMMON_CLASSIFY_H_
#define SORN_TOOLS_COMMON_CLASSIFY_H_

#include <cstdint>
#include <memory>
#include <string>

#include "inputs.h"
#include "report.h"
#include "sorn/source.h"

namespace sorn::cli {

// The source to identify `input` from, or nullptr with `*report`'s kind and
// detail set (a folder, a link, a special file, an error). Special files
// (pipes, devices) named directly are read only with `special_files`: a
// pipe to its end, a block device as a disk, a character device for its
// first kDeviceBytes. A regular file that reports size 0 but has bytes (as
// most of /proc and /sys do) is read as a stream, for its first
// kDeviceBytes at most. A regular file is opened through `opener` (the
// calling thread's) when it is given.
std::unique_ptr<Source> OpenInput(const Input& input, bool special_files, Report* report,
                                  host::FileOpener* opener = nullptr);

// What a special file is called in reports ("fifo (named pipe)").
std::string SpecialKind(host::Entry::Type type);

inline constexpr uint64_t kDeviceBytes = uint64_t{10} << 20;

}  // namespace sorn::cli

#endif  // SORN_TOOLS_COMMON_CLASSIFY_H_
