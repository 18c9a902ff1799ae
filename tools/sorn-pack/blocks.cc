#include "blocks.h"

namespace sorn::packtool {
namespace {

std::string Bytes(uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// What is wrong with record `index` (from 0) of `kind`, or "" when it is
// whole. `negative` names the field that read negative.
template <typename Record>
std::string Problem(const Record& r, size_t index, const char* kind, size_t block_size,
                    const std::string& negative) {
  // Too few bytes for a header come first: what they would read is noise.
  if (r.status == RecordStatus::kShortHeader || block_size - r.position < 4) {
    return Bytes(block_size - r.position) + " after the last " + kind +
           " record, too few for a record";
  }
  const std::string which = std::string(kind) + " record " + std::to_string(index + 1);
  switch (r.status) {
    case RecordStatus::kWhole:
    case RecordStatus::kShortHeader:
      return "";
    case RecordStatus::kNegative:
      return which + " has a negative " + negative;
    case RecordStatus::kCut:
      return which + " of " + std::to_string(r.length) +
             " bytes runs past the end of its block by " +
             Bytes(static_cast<uint64_t>(r.length) - r.bytes.size());
  }
  return "";
}

// One byte after the last whole record: too few for the walk to read it.
bool Trailing(ByteView block, uint64_t position, const char* kind, std::string* problem) {
  if (position >= block.size()) return false;
  *problem =
      Bytes(block.size() - position) + " after the last " + kind + " record, too few for a record";
  return true;
}

}  // namespace

bool SplitPatterns(ByteView block, std::vector<PatternRecord>* records, std::string* problem) {
  records->clear();
  PatternCursor cursor(block);
  PatternRecord r;
  while (cursor.Next(&r)) {
    const std::string negative = r.offset < 0 ? "offset (" + std::to_string(r.offset) + ")"
                                              : "length (" + std::to_string(r.length) + ")";
    *problem = Problem(r, records->size(), "pattern", block.size(), negative);
    if (!problem->empty()) return false;
    records->push_back(r);
  }
  return !Trailing(block, cursor.position(), "pattern", problem);
}

bool SplitStrings(ByteView block, std::vector<StringRecord>* records, std::string* problem) {
  records->clear();
  StringCursor cursor(block);
  StringRecord r;
  while (cursor.Next(&r)) {
    *problem = Problem(r, records->size(), "string", block.size(),
                       "length (" + std::to_string(r.length) + ")");
    if (!problem->empty()) return false;
    records->push_back(r);
  }
  return !Trailing(block, cursor.position(), "string", problem);
}

}  // namespace sorn::packtool
