// `sorn-pack build`: readable sources to a well-formed pack.
#ifndef SORN_TOOLS_SORN_PACK_BUILD_H_
#define SORN_TOOLS_SORN_PACK_BUILD_H_

#include <ostream>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "source_parser.h"

namespace sorn::packtool {

// The pack bytes of parsed sources, definitions in source order. False, with
// the reason in `diags`, when the pack cannot be written. Definitions that
// can never match are reported as warnings.
bool CompileSources(const Sources& sources, std::string* pack, Diagnostics* diags);

// Parses `inputs` (files and folders) and writes the pack to `output`
// atomically. Diagnostics go to `err`. Exit status: 0 built, 1 errors in the
// sources (nothing written), 2 the output could not be written.
int RunBuild(const std::vector<std::string>& inputs, const std::string& output, std::ostream& err);

}  // namespace sorn::packtool

#endif  // SORN_TOOLS_SORN_PACK_BUILD_H_
