// sorn loads the archive library only when it looks into compressed data or
// archives (-z, -Z): most runs identify without it, and loading it (with the
// dozen libraries it needs) would be a good part of starting up.
#ifndef SORN_TOOLS_SORN_ARCHIVE_ON_DEMAND_H_
#define SORN_TOOLS_SORN_ARCHIVE_ON_DEMAND_H_

namespace sorn::cli {

// Loads the archive library at the first call; null when it is there,
// otherwise why it is not (one line). In builds that link the library
// (or have none), always null.
#ifdef SORN_ARCHIVE_ON_DEMAND
const char* ArchiveLibraryMissing();
#else
inline const char* ArchiveLibraryMissing() { return nullptr; }
#endif

}  // namespace sorn::cli

#endif  // SORN_TOOLS_SORN_ARCHIVE_ON_DEMAND_H_
