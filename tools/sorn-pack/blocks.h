// Pattern and string blocks taken apart into their records, for the tools
// that must tell an exact run of whole records (which a source can write)
// from anything else (which only a raw block can).
#ifndef SORN_TOOLS_SORN_PACK_BLOCKS_H_
#define SORN_TOOLS_SORN_PACK_BLOCKS_H_

#include <string>
#include <vector>

#include "pack/records.h"

namespace sorn::packtool {

// True when `block` is exactly a run of whole records with offsets and
// lengths that read non-negative; false otherwise, with `*records` holding
// the whole records before the fault and `*problem` saying what it is.
bool SplitPatterns(ByteView block, std::vector<PatternRecord>* records, std::string* problem);
bool SplitStrings(ByteView block, std::vector<StringRecord>* records, std::string* problem);

}  // namespace sorn::packtool

#endif  // SORN_TOOLS_SORN_PACK_BLOCKS_H_
