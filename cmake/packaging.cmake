# Installing SornLib like any other tool: the tools' RUNPATH, man pages made
# from docs/man/*.md, shell completions, and Debian packages by CPack
# (scripts/package). Included at the end of the top CMakeLists.txt, once
# every target exists.
#
# Every install rule names one of three components, one Debian package each:
#   runtime      libsornlib1     the shared library and the default pack
#   development  libsornlib-dev  the headers, the C++ face's static archives,
#                                the CMake and pkg-config files
#   tools        sorn            sorn and sorn-pack, their man pages and
#                                completions

# --- the tools: found libraries relative to where they are installed --------
foreach(tool sorn sorn-pack)
  if(TARGET ${tool})
    set_target_properties(${tool} PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
  endif()
endforeach()

# --- man pages: one Markdown source per tool, through pandoc -----------------
# The pages are never edited by hand; a test holds them (and the
# completions) to each tool's --help.
option(SORN_BUILD_MAN "Generate the tools' man pages with pandoc" ${SORN_BUILD_TOOLS})
set(SORN_MAN_TOOLS "")
if(SORN_BUILD_MAN AND TARGET sorn)
  find_program(SORN_PANDOC pandoc)
  if(NOT SORN_PANDOC)
    message(FATAL_ERROR "pandoc makes the man pages from docs/man/: install it "
                        "(scripts/install-deps) or configure with -DSORN_BUILD_MAN=OFF")
  endif()
  find_program(SORN_GZIP gzip REQUIRED)
  set(pages "")
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man)
  foreach(tool sorn sorn-pack)
    if(NOT TARGET ${tool})
      continue()
    endif()
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/docs/man/${tool}.1.md)
    set(page ${CMAKE_BINARY_DIR}/man/${tool}.1)
    # -smart keeps "--" two hyphens; gzip -n leaves out the name and time,
    # so that the same source gives the same bytes.
    add_custom_command(OUTPUT ${page} ${page}.gz
      COMMAND ${SORN_PANDOC} --standalone --from markdown-smart --to man
              --metadata "footer=SornLib ${PROJECT_VERSION}" ${source} -o ${page}
      COMMAND ${SORN_GZIP} -9nkf ${page}
      DEPENDS ${source}
      COMMENT "Generating the man page ${tool}(1)"
      VERBATIM)
    list(APPEND pages ${page} ${page}.gz)
    list(APPEND SORN_MAN_TOOLS ${tool})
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

if(SORN_BUILD_TESTS)
  foreach(tool IN LISTS SORN_MAN_TOOLS)
    add_test(NAME ${tool}_options_are_in_man_page_and_completions
      COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/package/options_documented.sh
              $<TARGET_FILE:${tool}> ${CMAKE_BINARY_DIR}/man/${tool}.1
              ${completions}/bash/${tool} ${completions}/zsh/_${tool}
              ${completions}/fish/${tool}.fish)
  endforeach()
endif()

# --- Debian packages --------------------------------------------------------------
# The copyright file and the changelog go into each package's doc folder;
# only package builds install them (scripts/package sets SORN_DEBIAN_DOCS).
option(SORN_DEBIAN_DOCS "Install each Debian package's copyright file and changelog" OFF)
set(SORN_DEB_RUNTIME libsornlib${PROJECT_VERSION_MAJOR})
set(SORN_DEB_DEVELOPMENT libsornlib-dev)
set(SORN_DEB_TOOLS sorn)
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
  foreach(component runtime development tools)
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
set(CPACK_COMPONENTS_ALL runtime development tools)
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
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
    "tell what type a file is, by byte patterns and strings
sorn identifies files from the byte patterns and strings of a definitions
pack and ranks the candidate types by points, with plain, JSON Lines and CSV
output, an explanation of why each candidate matched, extension checks,
folder walks and worker threads. Its default pack is built in.
.
sorn-pack compiles readable definitions (TOML) into packs, prints packs
back as definitions, checks packs for faults, and learns definitions from
sample files.")

include(CPack)
