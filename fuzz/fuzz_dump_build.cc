// Pack bytes → sorn-pack's dump → its build → a pack that the library reads
// exactly as it read the original (count, and every definition's type,
// extension, pattern block, string block and further info fields). Dumping
// and building that pack again must then give back its very bytes, since
// build wrote it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "build.h"
#include "diagnostics.h"
#include "dump.h"
#include "pack/pack_format.h"
#include "pack/pack_reader.h"
#include "source_parser.h"

namespace {

void Check(bool ok, const char* what, const std::string& text = std::string()) {
  if (ok) return;
  std::fprintf(stderr, "dump/build round trip: %s\n%s\n", what, text.c_str());
  std::abort();
}

std::string Rebuild(const sorn::DefinitionSet& set) {
  const std::string text = sorn::packtool::DumpDefinitions(set, "fuzz input");
  sorn::packtool::Sources sources;
  sorn::packtool::Diagnostics diags;
  sorn::packtool::ParseSource(text, "dump.toml", &sources, &diags);
  Check(!diags.has_errors(), "build refuses what dump wrote", text);
  std::string pack;
  Check(sorn::packtool::CompileSources(sources, &pack, &diags), "build cannot write the pack",
        text);
  return pack;
}

// Reads the same for the library (and for the tools' further fields).
void CheckSameReading(const sorn::DefinitionSet& a, const sorn::DefinitionSet& b) {
  Check(a.declared_count() == b.declared_count(), "declared count differs");
  Check(a.read_count() == b.read_count(), "number of definitions read differs");
  for (int32_t i = 1; i <= a.read_count(); ++i) {
    const sorn::Definition& x = a.at(i);
    const sorn::Definition& y = b.at(i);
    Check(x.type == y.type && x.ext == y.ext, "type or extension differs");
    Check(x.patterns == y.patterns, "pattern block differs");
    Check(x.strings == y.strings, "string block differs");
    // TYPE and EXT are always written, empty where the original had none.
    for (int t = 2; t < sorn::pack::kTagCount; ++t) {
      const auto tag = static_cast<sorn::pack::Tag>(t);
      const sorn::ByteView* u = a.Info(i, tag);
      const sorn::ByteView* v = b.Info(i, tag);
      Check((u == nullptr) == (v == nullptr) && (!u || *u == *v), "info field differs");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto original = sorn::ParseDefsPack(std::string(reinterpret_cast<const char*>(data), size));
  const std::string built = Rebuild(*original);
  const auto rebuilt = sorn::ParseDefsPack(built);
  CheckSameReading(*original, *rebuilt);
  Check(Rebuild(*rebuilt) == built, "a pack that build wrote does not survive dump and build");
  return 0;
}
