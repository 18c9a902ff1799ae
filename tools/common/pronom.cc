/*
 * Parses the registry table into a hash map on the first lookup, once even when threads race for
 * it, and answers lookups from that constant map.
 */
#include "pronom.h"

#include <string>
#include <unordered_map>

namespace sorn::cli {
namespace {

using Registry = std::unordered_map<std::string_view, PronomFormat>;

// Lines of PUID, name, version, extensions and MIME types, separated by
// tabs, after a header line.
Registry Parse(std::string_view table) {
  // Keys and values are views into the table's text, which must therefore outlive the map.
  Registry registry;
  bool header = true;
  while (!table.empty()) {
    const size_t end = table.find('\n');
    std::string_view line = table.substr(0, end);
    table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
    if (header) {
      header = false;
      continue;
    }
    std::string_view cols[3];
    for (std::string_view& col : cols) {
      const size_t tab = line.find('\t');
      col = line.substr(0, tab);
      line.remove_prefix(tab == std::string_view::npos ? line.size() : tab + 1);
    }
    // The first row of a repeated PUID wins; columns a short line lacks are empty.
    if (!cols[0].empty()) registry.emplace(cols[0], PronomFormat{cols[1], cols[2]});
  }
  return registry;
}

}  // namespace

const PronomFormat* FindPronom(std::string_view puid) {
  static const Registry registry = Parse(PronomTable());
  const auto it = registry.find(puid);
  return it == registry.end() ? nullptr : &it->second;
}

}  // namespace sorn::cli
