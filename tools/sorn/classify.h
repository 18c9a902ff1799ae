// Looking at an input before anything is read: what kind of name it is, and
// for what can be read, the source to read it from. A name is looked at
// before it is opened, so that a device, a pipe met during a walk or a
// folder is never opened.
#ifndef SORN_TOOLS_SORN_CLASSIFY_H_
#define SORN_TOOLS_SORN_CLASSIFY_H_

#include <memory>

#include "inputs.h"
#include "report.h"
#include "sorn/source.h"

namespace sorn::cli {

// The source to identify `input` from, or nullptr with `*report`'s kind and
// detail set (a folder, a link, a special file, an error).
std::unique_ptr<Source> OpenInput(const Input& input, Report* report);

}  // namespace sorn::cli

#endif  // SORN_TOOLS_SORN_CLASSIFY_H_
