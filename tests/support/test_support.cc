/*
 * Builds definition packs as byte strings and manages temporary files for the tests. Def gathers
 * the parts of one definition in a DefinitionSource, using the real writer's append functions, and
 * Pack hands a list of them to WritePack. Le16, Le32, Chunk, Field and RawPack bypass that writer
 * and lay bytes by hand, so a test can make packs with counts or lengths that do not agree.
 * TempDir owns a folder from construction to destruction, so paths it returned must not be used
 * after it is gone.
 */
#include "support/test_support.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace sorn::testing {

Def::Def(std::string type, std::string ext) {
  src_.field(pack::Tag::kType) = std::move(type);
  src_.field(pack::Tag::kExt) = std::move(ext);
}

Def& Def::Pattern(int32_t offset, const std::string& bytes) {
  AppendPattern(&src_.patterns, offset, bytes);
  return *this;
}

Def& Def::String(const std::string& bytes) {
  // The block is created at the first string, so a Def without strings keeps it unset; RawStrings
  // with an empty block sets it, which is a different state.
  if (!src_.strings) src_.strings.emplace();
  AppendString(&*src_.strings, bytes);
  return *this;
}

Def& Def::Field(pack::Tag tag, std::string value) {
  src_.field(tag) = std::move(value);
  return *this;
}

Def& Def::RawPatterns(std::string block) {
  // Replaces whatever Pattern gathered before; a later Pattern call appends after the raw block.
  src_.patterns = std::move(block);
  return *this;
}

Def& Def::RawStrings(std::string block) {
  src_.strings = std::move(block);
  return *this;
}

std::string Pack(const std::vector<DefinitionSource>& defs) { return WritePack(defs); }

std::string Le16(int32_t v) {
  // The conversion keeps the low 16 bits, so -1 becomes FF FF and 258 becomes 02 01.
  const auto u = static_cast<uint16_t>(v);
  return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

std::string Le32(int64_t v) {
  // Taking 64 bits lets callers pass sizes up to 2^32 - 1 as well as negatives; only the low 32
  // bits are written, so -1 gives four FF bytes.
  const auto u = static_cast<uint32_t>(v);
  std::string s;
  for (int shift = 0; shift < 32; shift += 8) s.push_back(static_cast<char>((u >> shift) & 0xFF));
  return s;
}

std::string Chunk(const std::string& id, const std::string& payload) {
  // The length counts the payload alone, and no padding byte follows a payload of odd length.
  return id + Le32(static_cast<int64_t>(payload.size())) + payload;
}

std::string Field(const std::string& tag, const std::string& value) {
  return tag + Le16(static_cast<int32_t>(value.size())) + value;
}

std::string RawPack(int32_t count, const std::string& area) {
  // The 24 is what follows the RIFF length besides the area: 4 for "SORN", 12 for the NDEF chunk
  // and 8 for the DEFS head. An area of 10 bytes gives a length of 34. `count` is written
  // unchecked against the area.
  return "RIFF" + Le32(static_cast<int64_t>(24 + area.size())) + "SORN" + "NDEF" + Le32(4) +
         Le32(count) + "DEFS" + Le32(static_cast<int64_t>(area.size())) + area;
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  // The clock keeps folders of different runs apart; the counter does so for two made in this
  // process within one clock tick.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("sorn-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir);
  path_ = dir.string();
}

TempDir::~TempDir() {
  std::error_code ec;
  // The overload with an error code does not throw on a failed removal, which inside a destructor
  // would end the program.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::File(const std::string& name) const {
  return (std::filesystem::path(path_) / name).string();
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::string p = File(name);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + p);
  return p;
}

std::string TempDir::WriteSparse(
    const std::string& name, uint64_t size,
    const std::vector<std::pair<uint64_t, std::string>>& writes) const {
  std::string p = File(name);
  { std::ofstream create(p, std::ios::binary | std::ios::trunc); }
  std::filesystem::resize_file(p, size);
  // Opening with both `in` and `out` keeps the existing contents but needs the file to exist,
  // which is why it is first created, closed and stretched to `size` with zeros. An entry of
  // `writes` that reaches past `size` makes the file longer.
  std::fstream out(p, std::ios::binary | std::ios::in | std::ios::out);
  for (const auto& [offset, bytes] : writes) {
    out.seekp(static_cast<std::streamoff>(offset));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  if (!out) throw std::runtime_error("cannot write " + p);
  return p;
}

}  // namespace sorn::testing
