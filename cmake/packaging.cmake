# Installing SornLib like any other tool: the tools' RUNPATH, man pages made
# from docs/man/*.md, shell completions, sorn serve's systemd unit, and
# Debian packages by CPack (scripts/package). Included at the end of the top
# CMakeLists.txt, once every target exists.
#
# Every install rule names one of four components, one Debian package each:
#   runtime      libsornlib1     the shared library and the default pack
#   development  libsornlib-dev  the headers, the C++ face's static archives,
#                                the CMake and pkg-config files
#   tools        sorn            sorn (with sorn serve) and sorn-pack, their
#                                man pages and completions, the systemd unit
#   python       python3-sornlib the sornlib package (SORN_BUILD_PYTHON,
#                                python/CMakeLists.txt)

# --- the tools: found libraries relative to where they are installed --------
# Linked with that RUNPATH in the build folder too: a RUNPATH that install
# rewrites is padded with empty entries, and an empty entry makes the loader
# search the current folder.
# sorn needs no library of its own (only the system's, and the archive
# library it opens by name), so it has none: the loader would look for each
# system library in every subfolder of that folder first.
foreach(tool sorn-pack)
  if(TARGET ${tool})
    set_target_properties(${tool} PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}"
                                             BUILD_WITH_INSTALL_RPATH ON)
  endif()
endforeach()

# --- man pages: one Markdown source per page, through pandoc -----------------
# The pages are never edited by hand; a test holds them (and the
# completions) to each tool's --help. PAGE:TARGET, the page of a program or
# of a command of one (sorn serve is a word of sorn).
option(SORN_BUILD_MAN "Generate the tools' man pages with pandoc" ${SORN_BUILD_TOOLS})
set(SORN_MAN_PAGES "")
if(SORN_BUILD_MAN AND TARGET sorn)
  find_program(SORN_PANDOC pandoc)
  if(NOT SORN_PANDOC)
    message(FATAL_ERROR "pandoc makes the man pages from docs/man/: install it "
                        "(scripts/install-deps) or configure with -DSORN_BUILD_MAN=OFF")
  endif()
  find_program(SORN_GZIP gzip REQUIRED)
  set(pages "")
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man)
  foreach(entry sorn:sorn sorn-pack:sorn-pack sorn-serve:sorn_serve)
    string(REPLACE ":" ";" entry ${entry})
    list(GET entry 0 name)
    list(GET entry 1 target)
    if(NOT TARGET ${target})
      continue()
    endif()
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/docs/man/${name}.1.md)
    set(page ${CMAKE_BINARY_DIR}/man/${name}.1)
    # -smart keeps "--" two hyphens; gzip -n leaves out the name and time,
    # so that the same source gives the same bytes.
    add_custom_command(OUTPUT ${page} ${page}.gz
      COMMAND ${SORN_PANDOC} --standalone --from markdown-smart --to man
              --metadata "footer=SornLib ${PROJECT_VERSION}" ${source} -o ${page}
      COMMAND ${SORN_GZIP} -9nkf ${page}
      DEPENDS ${source}
      COMMENT "Generating the man page ${name}(1)"
      VERBATIM)
    list(APPEND pages ${page} ${page}.gz)
    list(APPEND SORN_MAN_PAGES ${name})
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
  endforeach()
  add_custom_target(sorn_man_pages ALL DEPENDS ${pages})
endif()

# --- shell completions ----------------------------------------------------------
# Where each shell looks on its own: bash-completion loads by command name,
# zsh reads its fpath (Debian adds vendor-completions for packages), fish
# its vendor_completions.d.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(zsh_dir zsh/vendor-completions)
else()
  set(zsh_dir zsh/site-functions)
endif()
set(SORN_ZSH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/${zsh_dir} CACHE STRING
    "Where zsh completion functions are installed")
set(completions ${CMAKE_CURRENT_SOURCE_DIR}/dist/completions)
foreach(tool sorn sorn-pack)
  if(TARGET ${tool})
    install(FILES ${completions}/bash/${tool}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT tools)
    install(FILES ${completions}/zsh/_${tool} DESTINATION ${SORN_ZSH_COMPLETION_DIR}
            COMPONENT tools)
    install(FILES ${completions}/fish/${tool}.fish
            DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d COMPONENT tools)
  endif()
endforeach()

# sorn serve's options are held to its own page and to the sections of
# sorn's completions marked for it. (A cross build's sorn.exe has the same
# options as the native sorn that this holds.)
if(SORN_BUILD_TESTS AND NOT CMAKE_CROSSCOMPILING)
  foreach(tool sorn sorn-pack)
    if(NOT tool IN_LIST SORN_MAN_PAGES)
      continue()
    endif()
    set(commands "")
    if(tool STREQUAL "sorn" AND "sorn-serve" IN_LIST SORN_MAN_PAGES)
      set(commands --command serve ${CMAKE_BINARY_DIR}/man/sorn-serve.1)
    endif()
    add_test(NAME ${tool}_options_are_in_man_page_and_completions
      COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/package/options_documented.sh ${commands}
              $<TARGET_FILE:${tool}> ${CMAKE_BINARY_DIR}/man/${tool}.1
              ${completions}/bash/${tool} ${completions}/zsh/_${tool}
              ${completions}/fish/${tool}.fish)
  endforeach()
endif()

# --- sorn serve's systemd unit --------------------------------------------------
# Installed, never enabled or started by the installation. Debian 12 keeps
# the units of packages in /lib/systemd/system; under another prefix the
# unit goes where a systemd of that prefix looks. Its ExecStart names the
# sorn of the configured prefix.
if(TARGET sorn_serve)
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(unit_dir /lib/systemd/system)
  else()
    set(unit_dir lib/systemd/system)
  endif()
  set(SORN_SYSTEMD_UNIT_DIR ${unit_dir} CACHE STRING "Where sorn serve's systemd unit is installed")
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/dist/sorn-serve.service.in
                 ${CMAKE_BINARY_DIR}/dist/sorn-serve.service @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/dist/sorn-serve.service DESTINATION ${SORN_SYSTEMD_UNIT_DIR}
          COMPONENT tools)
endif()

# --- Debian packages --------------------------------------------------------------
# The copyright file and the changelog go into each package's doc folder;
# only package builds install them (scripts/package sets SORN_DEBIAN_DOCS).
option(SORN_DEBIAN_DOCS "Install each Debian package's copyright file and changelog" OFF)
set(SORN_DEB_RUNTIME libsornlib${PROJECT_VERSION_MAJOR})
set(SORN_DEB_DEVELOPMENT libsornlib-dev)
set(SORN_DEB_TOOLS sorn)
set(SORN_DEB_PYTHON python3-sornlib)
set(SORN_DEB_COMPONENTS runtime development tools)
if(TARGET sornlib_native)
  list(APPEND SORN_DEB_COMPONENTS python)
endif()
set(debian ${CMAKE_CURRENT_SOURCE_DIR}/dist/debian)

# The changelog keeps the history, project() the version: they must agree.
file(STRINGS ${debian}/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^sornlib \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "dist/debian/changelog starts with \"${changelog_top}\", "
                      "not version ${PROJECT_VERSION}: add an entry for it")
endif()

if(SORN_DEBIAN_DOCS)
  find_program(SORN_GZIP gzip REQUIRED)
  set(changelog_gz ${CMAKE_BINARY_DIR}/debian/changelog.gz)
  add_custom_command(OUTPUT ${changelog_gz}
    COMMAND ${CMAKE_COMMAND} -E copy ${debian}/changelog ${CMAKE_BINARY_DIR}/debian/changelog
    COMMAND ${SORN_GZIP} -9nf ${CMAKE_BINARY_DIR}/debian/changelog
    DEPENDS ${debian}/changelog
    COMMENT "Compressing the Debian changelog"
    VERBATIM)
  add_custom_target(sorn_debian_changelog ALL DEPENDS ${changelog_gz})
  foreach(component IN LISTS SORN_DEB_COMPONENTS)
    string(TOUPPER ${component} upper)
    set(doc ${CMAKE_INSTALL_DATADIR}/doc/${SORN_DEB_${upper}})
    install(FILES ${debian}/copyright ${changelog_gz} DESTINATION ${doc} COMPONENT ${component})
  endforeach()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sornlib)
set(CPACK_PACKAGE_VENDOR "The SornLib authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The SornLib authors <maintainers@sornlib.invalid>")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_COMPONENTS_ALL ${SORN_DEB_COMPONENTS})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE sornlib)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the ELF files' needs (dpkg-shlibdeps), and a shlibs file so
# that programs built against the library depend on this package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${SORN_DEB_RUNTIME})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# dpkg's ldconfig trigger updates the loader's cache. (CPack also writes
# postinst and postrm scripts that call ldconfig for any library under
# /usr/lib, with no switch to leave them out: redundant, and harmless.)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${debian}/triggers)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "library that tells what type a file is
SornLib compares a file with the definitions of a definitions pack (byte
patterns at fixed offsets in its first 2048 bytes, strings anywhere in its
contents) and ranks the types that matched by points. A host program loads
the pack once, submits each file and reads the candidates back through four
C functions.
.
This package holds the shared library and the default definitions pack
(/usr/share/sornlib/SornDefs.SRN).")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${SORN_DEB_DEVELOPMENT})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${SORN_DEB_RUNTIME} (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "library that tells what type a file is (development files)
SornLib compares a file with the definitions of a definitions pack and ranks
the types that matched by points.
.
This package holds what programs that use SornLib are built with: the C
header SornLib.h, the C++ face (headers under sorn/ and its static
archives, which identify from many threads at once over one shared pack),
CMake package files (find_package(SornLib)) and sornlib.pc for pkg-config.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME ${SORN_DEB_TOOLS})
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
# sorn opens the archive library by name when -z or -Z asks for it
# (tools/sorn/archive_on_demand.cc), so no ELF need of the package shows it:
# named here, beside what dpkg-shlibdeps finds.
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "libarchive13 (>= 3.6)")
# The unit's maintainer scripts: systemd told of the unit, a running service
# restarted on upgrade and stopped on removal; never enabled or started.
set(CPACK_DEBIAN_TOOLS_PACKAGE_CONTROL_EXTRA
    ${debian}/sorn/postinst ${debian}/sorn/prerm ${debian}/sorn/postrm)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
    "tell what type a file is, by byte patterns and strings
sorn identifies files from the byte patterns and strings of a definitions
pack and ranks the candidate types by points, with plain, JSON Lines and CSV
output, an explanation of why each candidate matched, extension checks,
folder walks and worker threads. Its default pack is built in.
.
sorn serve answers the same over HTTP, for uploads and for files beneath a
folder, with a page to drop files on. A systemd unit for it
(sorn-serve.service, on the loopback address) is installed, not enabled.
.
sorn-pack compiles readable definitions (TOML) into packs, prints packs
back as definitions, checks packs for faults, and learns definitions from
sample files.")

# The extension module is built for one Python (its ABI tag names it):
# Depends holds python3 to that version, as Debian's other Python
# extensions are held. sornlib.dask imports Dask only when it is imported
# itself, and pandas only for data frames: Suggests.
if(TARGET sornlib_native)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME ${SORN_DEB_PYTHON})
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  math(EXPR python_next "${SORN_PYTHON_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= ${SORN_PYTHON_VERSION_MAJOR}.${SORN_PYTHON_VERSION_MINOR}~), python3 (<< ${SORN_PYTHON_VERSION_MAJOR}.${python_next})")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "python3-dask, python3-distributed, python3-pandas")
  # Byte-compiled at installation and cleaned at removal, as Debian's
  # Python packages are (py3compile and py3clean come with python3).
  set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA
      ${debian}/python3-sornlib/postinst ${debian}/python3-sornlib/prerm)
  set(CPACK_COMPONENT_PYTHON_DESCRIPTION
      "tell what type a file is, from Python
sornlib identifies files from Python with the answers of sorn: the same
candidates, points and ranks, and records that are those of sorn --json.
An identifier over the built-in default pack (or any pack) is shared by
any number of threads and releases the GIL while it reads and scans.
.
sornlib.dask runs identification on a Dask cluster, with output
partitioned per task and resumable; it needs python3-dask and
python3-distributed.")
endif()

include(CPack)
