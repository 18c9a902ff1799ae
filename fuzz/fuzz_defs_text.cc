// Readable definitions text → sorn-pack's parser and build → the pack read
// back by the library's reader → the same definitions, field by field, in
// source order, with the header count the text asked for. Text that the
// parser refuses must be refused without a crash and build nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "build.h"
#include "diagnostics.h"
#include "pack/pack_format.h"
#include "pack/pack_reader.h"
#include "source_parser.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  sorn::packtool::Sources sources;
  sorn::packtool::Diagnostics diags;
  sorn::packtool::ParseSource(text, "fuzz.toml", &sources, &diags);
  for (const auto& e : diags.entries()) {
    // Every error points into the text: a line and column, from 1.
    if (e.error) Check(e.where.file == "fuzz.toml" && e.where.line >= 1 && e.where.column >= 1);
  }
  if (diags.has_errors()) return 0;

  std::string pack;
  if (!sorn::packtool::CompileSources(sources, &pack, &diags)) {
    Check(diags.has_errors());
    return 0;
  }
  Check(!diags.has_errors());

  const auto set = sorn::ParseDefsPack(pack);
  const int64_t written = static_cast<int64_t>(sources.definitions.size());
  const int32_t declared = sources.declared_count.value_or(static_cast<int32_t>(written));
  Check(set->declared_count() == declared);
  Check(set->read_count() == std::clamp<int64_t>(declared, 0, written));
  for (int32_t i = 1; i <= set->read_count(); ++i) {
    const sorn::DefinitionSource& want = sources.definitions[static_cast<size_t>(i) - 1].def;
    const sorn::Definition& got = set->at(i);
    Check(got.patterns == want.patterns);
    Check(got.strings == want.strings.value_or(std::string()));
    for (int t = 0; t < sorn::pack::kTagCount; ++t) {
      const auto tag = static_cast<sorn::pack::Tag>(t);
      const sorn::ByteView* value = set->Info(i, tag);
      const auto& wanted = want.field(tag);
      Check((value != nullptr) == wanted.has_value());
      if (value) Check(*value == *wanted);
    }
    Check(got.type == want.field(sorn::pack::Tag::kType).value_or(std::string()));
    Check(got.ext == want.field(sorn::pack::Tag::kExt).value_or(std::string()));
  }
  return 0;
}
