// The archive library's functions that the host layer calls, each resolved
// in the library at its first call; the library is opened at the first
// call of any. sorn is linked without the library (the linker keeps only
// libraries that something still needs), so a run that never looks inside
// anything never loads it.
//
// Without the library every call fails as the library fails: ARCHIVE_FATAL,
// or a null pointer. sorn asks ArchiveLibraryMissing before -z and -Z and
// refuses them then, so those failures are never reached by the options.
#include "archive_on_demand.h"

#include <archive.h>
#include <archive_entry.h>
#include <dlfcn.h>

#include <string>
#include <type_traits>

static_assert(ARCHIVE_VERSION_NUMBER >= 3000000 && ARCHIVE_VERSION_NUMBER < 4000000,
              "libarchive 3 has the shared object name below");

namespace sorn::cli {
namespace {

constexpr char kLibraryName[] = "libarchive.so.13";

struct Library {
  void* handle = nullptr;
  std::string missing;  // why it could not be opened
};

const Library& TheLibrary() {
  static const Library library = [] {
    Library l;
    l.handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!l.handle) {
      const char* why = dlerror();
      l.missing = std::string(kLibraryName) + " cannot be loaded: " + (why ? why : "unknown");
    }
    return l;
  }();
  return library;
}

void* Symbol(const char* name) {
  const Library& l = TheLibrary();
  return l.handle ? dlsym(l.handle, name) : nullptr;
}

template <class R>
R Unavailable() {
  if constexpr (std::is_pointer_v<R>) {
    return nullptr;
  } else {
    return static_cast<R>(ARCHIVE_FATAL);
  }
}

}  // namespace

const char* ArchiveLibraryMissing() {
  const Library& l = TheLibrary();
  return l.handle ? nullptr : l.missing.c_str();
}

}  // namespace sorn::cli

// One definition per function, with the library's own declaration (the
// header's) and the same signature.
#define SORN_ON_DEMAND(R, name, params, args)                                               \
  extern "C" R name params {                                                                \
    static const auto real = reinterpret_cast<decltype(&(name))>(sorn::cli::Symbol(#name)); \
    return real ? real args : sorn::cli::Unavailable<R>();                                  \
  }
#define SORN_ON_DEMAND_A(R, name) SORN_ON_DEMAND(R, name, (struct archive * a), (a))
#define SORN_ON_DEMAND_E(R, name) SORN_ON_DEMAND(R, name, (struct archive_entry * e), (e))

SORN_ON_DEMAND(struct archive*, archive_read_new, (void), ())
SORN_ON_DEMAND_A(int, archive_read_free)
SORN_ON_DEMAND_A(const char*, archive_error_string)
SORN_ON_DEMAND_A(int, archive_format)
SORN_ON_DEMAND(int, archive_filter_code, (struct archive * a, int n), (a, n))
SORN_ON_DEMAND(int, archive_read_open,
               (struct archive * a, void* data, archive_open_callback* open,
                archive_read_callback* read, archive_close_callback* close),
               (a, data, open, read, close))
SORN_ON_DEMAND_A(int, archive_read_open1)
SORN_ON_DEMAND(int, archive_read_set_callback_data, (struct archive * a, void* data), (a, data))
SORN_ON_DEMAND(int, archive_read_set_read_callback, (struct archive * a, archive_read_callback* f),
               (a, f))
SORN_ON_DEMAND(int, archive_read_set_seek_callback, (struct archive * a, archive_seek_callback* f),
               (a, f))
SORN_ON_DEMAND(int, archive_read_set_skip_callback, (struct archive * a, archive_skip_callback* f),
               (a, f))
SORN_ON_DEMAND(int, archive_read_set_format_option,
               (struct archive * a, const char* m, const char* o, const char* v), (a, m, o, v))
SORN_ON_DEMAND(int, archive_read_next_header, (struct archive * a, struct archive_entry** e),
               (a, e))
SORN_ON_DEMAND(la_ssize_t, archive_read_data, (struct archive * a, void* buffer, size_t size),
               (a, buffer, size))
SORN_ON_DEMAND_A(int, archive_read_support_filter_bzip2)
SORN_ON_DEMAND_A(int, archive_read_support_filter_compress)
SORN_ON_DEMAND_A(int, archive_read_support_filter_gzip)
SORN_ON_DEMAND_A(int, archive_read_support_filter_lz4)
SORN_ON_DEMAND_A(int, archive_read_support_filter_lzma)
SORN_ON_DEMAND_A(int, archive_read_support_filter_xz)
SORN_ON_DEMAND_A(int, archive_read_support_filter_zstd)
SORN_ON_DEMAND_A(int, archive_read_support_format_7zip)
SORN_ON_DEMAND_A(int, archive_read_support_format_ar)
SORN_ON_DEMAND_A(int, archive_read_support_format_cab)
SORN_ON_DEMAND_A(int, archive_read_support_format_cpio)
SORN_ON_DEMAND_A(int, archive_read_support_format_gnutar)
SORN_ON_DEMAND_A(int, archive_read_support_format_iso9660)
SORN_ON_DEMAND_A(int, archive_read_support_format_lha)
SORN_ON_DEMAND_A(int, archive_read_support_format_rar)
SORN_ON_DEMAND_A(int, archive_read_support_format_rar5)
SORN_ON_DEMAND_A(int, archive_read_support_format_raw)
SORN_ON_DEMAND_A(int, archive_read_support_format_tar)
SORN_ON_DEMAND_A(int, archive_read_support_format_xar)
SORN_ON_DEMAND_A(int, archive_read_support_format_zip)
SORN_ON_DEMAND_E(int, archive_entry_size_is_set)
SORN_ON_DEMAND_E(la_int64_t, archive_entry_size)
SORN_ON_DEMAND_E(const char*, archive_entry_pathname)
SORN_ON_DEMAND_E(const char*, archive_entry_pathname_utf8)
SORN_ON_DEMAND_E(int, archive_entry_is_data_encrypted)
SORN_ON_DEMAND_E(__LA_MODE_T, archive_entry_filetype)
