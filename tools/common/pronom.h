// PRONOM's name and version of a format, by its identifier (PUID), from the
// registry table that the default pack's identifiers are checked against
// (defs/pronom/formats.tsv, built in). Contains public sector information
// licensed under the Open Government Licence v3.0.
#ifndef SORN_TOOLS_COMMON_PRONOM_H_
#define SORN_TOOLS_COMMON_PRONOM_H_

#include <string_view>

namespace sorn::cli {

struct PronomFormat {
  std::string_view name;     // "Acrobat PDF 1.7 - Portable Document Format"
  std::string_view version;  // "1.7", or empty
};

// The registry's entry of `puid`, or nullptr when the registry has none.
const PronomFormat* FindPronom(std::string_view puid);

// The built-in registry table, as defs/pronom/formats.tsv has it.
std::string_view PronomTable();

}  // namespace sorn::cli

#endif  // SORN_TOOLS_COMMON_PRONOM_H_
