// `sorn-pack check`: every way in which a pack departs from a well-formed
// pack, and every definition that can never match.
#ifndef SORN_TOOLS_SORN_PACK_CHECK_H_
#define SORN_TOOLS_SORN_PACK_CHECK_H_

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "pack/bytes.h"
#include "pack/definitions.h"

namespace sorn::packtool {

struct Finding {
  int32_t definition;  // definition index from 1; 0 for the pack as a whole
  std::string message;
};

// Findings about the definitions as the library reads them: missing or empty
// type and extension, blocks that are not exact runs of records, patterns
// and strings that can never match, and definitions whose patterns and
// strings repeat an earlier definition's.
std::vector<Finding> CheckDefinitions(const DefinitionSet& set);

// Findings about the layout: header, chunk identifiers and placement, pad
// and stray bytes, lengths past their container, negative values, the
// header count against the "DEF " chunks found, repeated chunks and fields.
// `file_size` is the size of the file the pack was read from, which may run
// past the bytes read (a reader needs no more than the definitions area).
std::vector<Finding> CheckLayout(ByteView pack, uint64_t file_size);

// Both, in pack order.
std::vector<Finding> CheckPack(ByteView pack, uint64_t file_size);

// One line per finding: "definition 3 (Type): message" or "pack: message".
void PrintFindings(const std::vector<Finding>& findings, const DefinitionSet& set,
                   std::ostream& out);

// Exit status: 0 clean, 1 findings, 2 the pack could not be read.
int RunCheck(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace sorn::packtool

#endif  // SORN_TOOLS_SORN_PACK_CHECK_H_
