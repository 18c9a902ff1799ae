# Checks the export and import tables of the built SornLib.dll as
# "objdump -p" prints them: exactly the four functions, by their plain names
# with ordinals 1 to 4, and imports from system DLLs only (the C++ run-time is
# linked in, so no libstdc++, libgcc or libwinpthread DLL may appear).
#   cmake -DOBJDUMP=i686-w64-mingw32-objdump -DDLL=SornLib.dll -P check_dll_tables.cmake
# With -DIMPORTS_ONLY=ON (for sorn.exe, which exports nothing) only the
# imports are checked, and -DALSO_SYSTEM_DLLS=... names more system DLLs.
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${OBJDUMP} -p ${DLL}
  OUTPUT_VARIABLE dump RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed: ${errors}")
endif()
string(REPLACE "\r" "" dump "${dump}")
string(REPLACE "\n" ";" lines "${dump}")

set(base "")
set(exports "")
set(imports "")
set(in_names FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^Ordinal Base[ \t]+([0-9]+)")
    set(base ${CMAKE_MATCH_1})
  elseif(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
    set(in_names TRUE)
  elseif(in_names AND line MATCHES "^[ \t]*\\[ *([0-9]+)\\] (\\+base\\[ *([0-9]+)\\] )?(.*)$")
    # Older objdump prints the unbiased index, newer ones "+base[ordinal]"
    # and a hint before the name.
    if(CMAKE_MATCH_3)
      set(ordinal ${CMAKE_MATCH_3})
    else()
      math(EXPR ordinal "${CMAKE_MATCH_1} + ${base}")
    endif()
    string(STRIP "${CMAKE_MATCH_4}" name)
    string(REGEX REPLACE "^.*[ \t]" "" name "${name}")
    list(APPEND exports "${ordinal}=${name}")
  elseif(in_names)
    set(in_names FALSE)
  endif()
  if(line MATCHES "DLL Name: (.+)$")
    string(STRIP "${CMAKE_MATCH_1}" dll)
    list(APPEND imports "${dll}")
  endif()
endforeach()

set(failures "")
set(wanted "1=Sorn_Analyze;2=Sorn_GetInfo;3=Sorn_LoadDefsPack;4=Sorn_SubmitFileA")
list(SORT exports)
if(NOT IMPORTS_ONLY AND NOT exports STREQUAL wanted)
  string(APPEND failures "exports are [${exports}], want [${wanted}]\n")
endif()

# DLLs that every Windows system has.
set(system_dlls kernel32.dll user32.dll msvcrt.dll advapi32.dll ntdll.dll version.dll ${ALSO_SYSTEM_DLLS})
if(NOT imports)
  string(APPEND failures "no import table found\n")
endif()
foreach(dll IN LISTS imports)
  string(TOLOWER "${dll}" lower)
  if(NOT lower IN_LIST system_dlls AND NOT lower MATCHES "^api-ms-win-")
    string(APPEND failures "imports ${dll}, which is no system DLL\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${DLL}:\n${failures}")
endif()
message(STATUS "${DLL}: exports ${exports}; imports ${imports}")
