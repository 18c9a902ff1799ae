/*
 * Turns parsed sources into pack bytes and writes them out only when no error was recorded.
 * Sources are parsed first, then compiled, and the finished bytes are parsed again so that
 * CheckDefinitions can warn about what a reader would get. Messages about the sources collect in
 * one Diagnostics, printed once before the output is touched.
 */
#include "build.h"

#include <stdexcept>

#include "atomic_file.h"
#include "check.h"
#include "pack/pack_reader.h"

namespace sorn::packtool {

bool CompileSources(const Sources& sources, std::string* pack, Diagnostics* diags) {
  std::vector<DefinitionSource> defs;
  defs.reserve(sources.definitions.size());
  for (const SourceDefinition& sd : sources.definitions) defs.push_back(sd.def);
  try {
    *pack = WritePack(defs);
  } catch (const std::invalid_argument& e) {
    diags->Error(Location{}, e.what());
    return false;
  }
  if (sources.declared_count) {
    // A declared count replaces the one in the header, lowest byte first: 300 is stored as 2C 01
    // 00 00. This comes before the parse below, so the checks see it.
    const auto n = static_cast<uint32_t>(*sources.declared_count);
    for (int i = 0; i < 4; ++i)
      (*pack)[pack::kCountOffset + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
  }

  // What the library will make of the pack: every definition that can never
  // match, and every one that matches exactly what an earlier one matches.
  const auto set = ParseDefsPack(*pack);
  for (const Finding& f : CheckDefinitions(*set)) {
    // Findings count definitions from 1, so definition 1 takes its location from
    // sources.definitions[0].
    const size_t i = static_cast<size_t>(f.definition) - 1;
    Location where = i < sources.definitions.size() ? sources.definitions[i].where : Location{};
    diags->Warning(where, f.message);
  }
  return true;
}

int RunBuild(const std::vector<std::string>& inputs, const std::string& output, std::ostream& err) {
  Diagnostics diags;
  Sources sources;
  ParseSourcePaths(inputs, &sources, &diags);
  std::string pack;
  if (!diags.has_errors()) CompileSources(sources, &pack, &diags);
  diags.Print(err);
  if (diags.has_errors()) {
    err << "sorn-pack: " << diags.error_count() << (diags.error_count() == 1 ? " error" : " errors")
        << "; " << output << " not written\n";
    return 1;
  }
  std::string error;
  if (!WriteFileAtomically(output, pack, &error)) {
    err << "sorn-pack: " << error << "\n";
    return 2;
  }
  return 0;
}

}  // namespace sorn::packtool
