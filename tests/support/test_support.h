// Fixtures shared by the tests: packs built with the real writer, temporary
// folders and files (sparse where large).
#ifndef SORN_TESTS_SUPPORT_TEST_SUPPORT_H_
#define SORN_TESTS_SUPPORT_TEST_SUPPORT_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pack/pack_writer.h"
#include "sorn/status.h"

namespace sorn::testing {

// A status as the exported functions answer it: 1 for success, else 0.
inline int32_t Ok(const Status& status) { return status.ok() ? 1 : 0; }

// A definition by its parts: Def("Text", "TXT").Pattern(0, "AB").String("X").
class Def {
 public:
  Def() = default;
  Def(std::string type, std::string ext);
  Def& Pattern(int32_t offset, const std::string& bytes);
  Def& String(const std::string& bytes);
  Def& Field(pack::Tag tag, std::string value);
  Def& RawPatterns(std::string block);  // a block as it stands
  Def& RawStrings(std::string block);
  operator DefinitionSource() const { return src_; }  // NOLINT: builder

 private:
  DefinitionSource src_;
};

std::string Pack(const std::vector<DefinitionSource>& defs);

std::string Le16(int32_t v);
std::string Le32(int64_t v);
std::string Chunk(const std::string& id, const std::string& payload);
std::string Field(const std::string& tag, const std::string& value);
// A pack with hand-laid definitions area and header count.
std::string RawPack(int32_t count, const std::string& area);

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const;
  // Writes `bytes` to `name` in this folder; returns the full path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  // A file of `size` bytes, zero except for `writes` (offset, bytes). Sparse
  // where the file system allows it.
  std::string WriteSparse(const std::string& name, uint64_t size,
                          const std::vector<std::pair<uint64_t, std::string>>& writes) const;

 private:
  std::string path_;
};

}  // namespace sorn::testing

#endif  // SORN_TESTS_SUPPORT_TEST_SUPPORT_H_
