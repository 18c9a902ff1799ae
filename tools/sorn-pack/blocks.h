// Pattern and string blocks split into their records, as the scorer walks
// them.
#ifndef SORN_TOOLS_SORN_PACK_BLOCKS_H_
#define SORN_TOOLS_SORN_PACK_BLOCKS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "defs/bytes.h"

namespace sorn::packtool {

struct PatternRecord {
  int32_t offset;
  ByteView bytes;
};

// Splits a pattern block into records. True when the block is exactly a run
// of whole records with offsets and lengths that read non-negative; false
// otherwise, with `*records` holding the whole records before the fault and
// `*problem` saying what it is.
bool SplitPatterns(ByteView block, std::vector<PatternRecord>* records, std::string* problem);

// The same for a string block.
bool SplitStrings(ByteView block, std::vector<ByteView>* records, std::string* problem);

}  // namespace sorn::packtool

#endif  // SORN_TOOLS_SORN_PACK_BLOCKS_H_
