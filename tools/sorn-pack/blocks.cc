#include "blocks.h"

namespace sorn::packtool {
namespace {

std::string Ordinal(size_t index) { return "record " + std::to_string(index + 1); }

}  // namespace

bool SplitPatterns(ByteView block, std::vector<PatternRecord>* records, std::string* problem) {
  records->clear();
  size_t cursor = 0;
  while (cursor < block.size()) {
    const size_t left = block.size() - cursor;
    if (left < 4) {
      *problem = std::to_string(left) + (left == 1 ? " byte" : " bytes") +
                 " after the last pattern record, too few for a record";
      return false;
    }
    const int16_t offset = ReadLE16(block, cursor);
    const int16_t length = ReadLE16(block, cursor + 2);
    if (offset < 0 || length < 0) {
      *problem = "pattern " + Ordinal(records->size()) + " has a negative " +
                 (offset < 0 ? "offset (" + std::to_string(offset) + ")"
                             : "length (" + std::to_string(length) + ")");
      return false;
    }
    if (static_cast<size_t>(length) > left - 4) {
      *problem = "pattern " + Ordinal(records->size()) + " of " + std::to_string(length) +
                 " bytes runs past the end of its block by " +
                 std::to_string(static_cast<size_t>(length) - (left - 4)) + " bytes";
      return false;
    }
    records->push_back({offset, block.substr(cursor + 4, static_cast<size_t>(length))});
    cursor += 4 + static_cast<size_t>(length);
  }
  return true;
}

bool SplitStrings(ByteView block, std::vector<ByteView>* records, std::string* problem) {
  records->clear();
  size_t cursor = 0;
  while (cursor < block.size()) {
    const size_t left = block.size() - cursor;
    if (left < 4) {
      *problem = std::to_string(left) + (left == 1 ? " byte" : " bytes") +
                 " after the last string record, too few for a record";
      return false;
    }
    const int32_t length = ReadLE32(block, cursor);
    if (length < 0) {
      *problem = "string " + Ordinal(records->size()) + " has a negative length (" +
                 std::to_string(length) + ")";
      return false;
    }
    if (static_cast<size_t>(length) > left - 4) {
      *problem = "string " + Ordinal(records->size()) + " of " + std::to_string(length) +
                 " bytes runs past the end of its block by " +
                 std::to_string(static_cast<size_t>(length) - (left - 4)) + " bytes";
      return false;
    }
    records->push_back(block.substr(cursor + 4, static_cast<size_t>(length)));
    cursor += 4 + static_cast<size_t>(length);
  }
  return true;
}

}  // namespace sorn::packtool
