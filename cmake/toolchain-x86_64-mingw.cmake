# Cross build for 64-bit Windows with mingw-w64 (Debian's
# g++-mingw-w64-x86-64), tests run under Wine (wine64):
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64-mingw.cmake
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SORN_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
