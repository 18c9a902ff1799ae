# What both mingw-w64 toolchain files share; they set SORN_MINGW_TRIPLE and
# CMAKE_SYSTEM_PROCESSOR first. The posix threading variant of the compiler
# is the one that has std::thread and builds GoogleTest. Everything links the
# C and C++ run-time statically, so the DLL and the programs need no
# compiler DLL beside them.
set(CMAKE_SYSTEM_NAME Windows)

find_program(CMAKE_C_COMPILER NAMES ${SORN_MINGW_TRIPLE}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${SORN_MINGW_TRIPLE}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${SORN_MINGW_TRIPLE}-windres REQUIRED)
find_program(SORN_MINGW_OBJDUMP NAMES ${SORN_MINGW_TRIPLE}-objdump)
find_program(SORN_DLLTOOL NAMES ${SORN_MINGW_TRIPLE}-dlltool)
find_program(SORN_MINGW_STRIP NAMES ${SORN_MINGW_TRIPLE}-strip)

set(CMAKE_FIND_ROOT_PATH /usr/${SORN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# CTest (and gtest_discover_tests) start every Windows program through Wine,
# which runs 32-bit and 64-bit programs alike. WINEPREFIX and WINEDEBUG come
# from the environment (scripts/test-windows).
find_program(SORN_WINE NAMES wine)
if(SORN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SORN_WINE})
endif()

# The static libraries of scripts/build-mingw-deps (liblzma, libzstd, libbz2,
# liblz4, libarchive), when given: SORN_MINGW_DEPS is the folder it printed.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SORN_MINGW_DEPS)
if(SORN_MINGW_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${SORN_MINGW_DEPS}/${SORN_MINGW_TRIPLE})
endif()
