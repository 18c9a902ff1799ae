# What sorn.exe needs in the mingw cross build (included from the top
# CMakeLists.txt when SORN_PACK_TOOL names a native sorn-pack).
#
# CLI11 and nlohmann-json are header-only and written for Windows too, but
# Debian packages them for the build machine only, under /usr/include, which
# a cross compile must not search (it holds the C library's headers). Their
# folders are linked into a folder of their own that the imported targets
# name; find_package is then not asked for them. libarchive has no mingw
# package: scripts/build-mingw-deps builds it (SORN_MINGW_DEPS); without it
# -z decompresses gzip alone, with the mingw zlib
# (tools/common/unpack_zlib.cc), and -Z reads no archive.
set(SORN_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${SORN_HOST_HEADERS})
foreach(folder CLI nlohmann)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${SORN_HOST_HEADERS}/${folder} SYMBOLIC)
endforeach()
foreach(target CLI11::CLI11 nlohmann_json::nlohmann_json)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${SORN_HOST_HEADERS})
endforeach()
