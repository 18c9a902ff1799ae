// Helpers of the sorn-pack tests: compiling source text in memory.
#ifndef SORN_TESTS_TOOLS_SORN_PACK_PACK_TOOL_TEST_SUPPORT_H_
#define SORN_TESTS_TOOLS_SORN_PACK_PACK_TOOL_TEST_SUPPORT_H_

#include <string>
#include <string_view>

#include "build.h"
#include "diagnostics.h"
#include "source_parser.h"

namespace sorn::packtool::testing {

struct Compiled {
  bool ok = false;
  std::string pack;
  Diagnostics diags;

  // Every diagnostic, one per line, as build prints them.
  std::string Messages() const;
};

inline Compiled Compile(std::string_view source, const std::string& name = "t.toml") {
  Compiled c;
  Sources sources;
  ParseSource(source, name, &sources, &c.diags);
  c.ok = !c.diags.has_errors() && CompileSources(sources, &c.pack, &c.diags);
  return c;
}

inline std::string Compiled::Messages() const {
  std::string s;
  for (const auto& e : diags.entries()) {
    s += FormatLocation(e.where) + (e.error ? ": error: " : ": warning: ") + e.message + "\n";
  }
  return s;
}

}  // namespace sorn::packtool::testing

#endif  // SORN_TESTS_TOOLS_SORN_PACK_PACK_TOOL_TEST_SUPPORT_H_
