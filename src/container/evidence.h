// Container evidence: what a ZIP archive's central directory or an OLE2
// compound file's directory says the contents are, from the names of their
// members (and, for OpenDocument-style packages, the stored "mimetype"
// member that must come first). The answer is the identifier of a
// definition of the default pack ("docx", "odt", "msi"), or the generic
// container's ("zip", "cfb") when no member names a format.
//
// Bounded in work and memory by the directory readers' bounds; reads only
// through the source's positioned reads; never fails.
#ifndef SORN_CONTAINER_EVIDENCE_H_
#define SORN_CONTAINER_EVIDENCE_H_

#include <cstdint>
#include <string_view>

#include "sorn/source.h"

namespace sorn::container {

enum class Kind { kNone, kZip, kCfb };

struct Evidence {
  Kind kind = Kind::kNone;
  std::string_view id;   // the definition identifier the directory names
  bool generic = false;  // id is the generic container's: no member named more
  uint64_t start = 0;    // where the archive begins (a ZIP behind other bytes)
  uint64_t members = 0;  // directory entries read
  bool capped = false;   // the directory was read only as far as a bound
};

// Whether the layer looks at contents with this head: a ZIP or compound
// file signature at the start, or an executable (whose end may hold a
// self-extracting ZIP archive).
bool WorthExamining(std::string_view head);

// Reads the directory of the contents of `size` bytes.
Evidence Examine(Source& source, uint64_t size, std::string_view head);

// Whether the definition identifier `id` is the generic container of `kind`
// or a format this layer names from that container's directory: the
// family whose members the directory decides between.
bool InFamily(Kind kind, std::string_view id);

// The format whose version the definition identifier `id` is, when this
// layer names it by the version a package declares ("odt-1-2": "odt");
// else `id`.
std::string_view Unversioned(std::string_view id);

}  // namespace sorn::container

#endif  // SORN_CONTAINER_EVIDENCE_H_
