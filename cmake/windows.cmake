# Windows parts of the SornLib target, included from the top CMakeLists.txt
# once the target exists: the undecorated exports with fixed ordinals, the
# version resource made from the project() version, and the plain DLL name.
if(NOT WIN32)
  return()
endif()

# File and product version 1.0.1.0 and the text "1.01" for version 1.0.1;
# the same digits make the 101 that Sorn_GetInfo answers.
set(SORN_RC_VERSION_COMMAS
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
set(SORN_RC_VERSION_TEXT
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}${PROJECT_VERSION_PATCH}")
set(SORN_RC_FILE ${CMAKE_CURRENT_BINARY_DIR}/generated/SornLib.rc)
set(SORN_RES_OBJECT ${CMAKE_CURRENT_BINARY_DIR}/generated/SornLib_res.o)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/src/api/version.rc.in ${SORN_RC_FILE} @ONLY)

# windres is run directly rather than through CMake's RC language, so the
# C and C++ warning options never reach it. It writes an object of the
# target's width (its default is the width of its own name).
if(NOT CMAKE_RC_COMPILER)
  find_program(CMAKE_RC_COMPILER NAMES i686-w64-mingw32-windres windres REQUIRED)
endif()
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(SORN_RC_TARGET pe-x86-64)
else()
  set(SORN_RC_TARGET pe-i386)
endif()
add_custom_command(OUTPUT ${SORN_RES_OBJECT}
  COMMAND ${CMAKE_RC_COMPILER} -O coff -F ${SORN_RC_TARGET} -i ${SORN_RC_FILE} -o ${SORN_RES_OBJECT}
  DEPENDS ${SORN_RC_FILE}
  COMMENT "Compiling the SornLib version resource"
  VERBATIM)
set_source_files_properties(${SORN_RES_OBJECT} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)

# SornLib.def names the 32-bit __stdcall symbols (Sorn_Analyze@0 ...). x64
# has one calling convention and no decoration: its .def is the same list
# with the "@N" of each name taken out, made here so both come from one file.
set(SORN_DEF_FILE ${CMAKE_CURRENT_SOURCE_DIR}/src/api/SornLib.def)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  file(READ ${SORN_DEF_FILE} def_text)
  string(REGEX REPLACE "(Sorn_[A-Za-z]+)@[0-9]+" "\\1" def_text "${def_text}")
  set(SORN_DEF_FILE ${CMAKE_CURRENT_BINARY_DIR}/generated/SornLib.def)
  file(WRITE ${SORN_DEF_FILE} "${def_text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/src/api/SornLib.def)
endif()

target_sources(SornLib PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/src/api/dll_runtime_win32.cc
  ${SORN_RES_OBJECT}
  ${SORN_DEF_FILE})
# --kill-at drops the @N of __stdcall names, so the exports are the plain
# names of SornLib.def, and nothing else is exported.
# The --wrap options hand the run-time's pthread_once and thread keys to
# dll_runtime_win32.cc, so that load/unload cycles lose no TLS slot.
target_link_options(SornLib PRIVATE -Wl,--kill-at
  -Wl,--wrap=pthread_once -Wl,--wrap=pthread_key_create -Wl,--wrap=pthread_key_delete
  -Wl,--wrap=pthread_getspecific -Wl,--wrap=pthread_setspecific)
set_target_properties(SornLib PROPERTIES
  PREFIX ""
  IMPORT_PREFIX "")

# The linker's own import library would carry the plain names too, which a
# 32-bit caller compiled against SornLib.h (asking for _Sorn_Analyze@0 and so
# on) cannot link to. dlltool -k makes one that maps the decorated names onto
# the plain exports; it replaces the linker's before anything links to it.
# (For x64 the names are plain on both sides; the same step keeps the two
# builds alike.)
if(NOT SORN_DLLTOOL)
  find_program(SORN_DLLTOOL NAMES i686-w64-mingw32-dlltool dlltool REQUIRED)
endif()
add_custom_command(TARGET SornLib POST_BUILD
  COMMAND ${SORN_DLLTOOL} -k -d ${SORN_DEF_FILE}
          -D $<TARGET_FILE_NAME:SornLib> -l $<TARGET_LINKER_FILE:SornLib>
  COMMENT "Writing the SornLib import library"
  VERBATIM)
