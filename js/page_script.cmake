# Builds the npm package's script for sorn serve's page, run with cmake -P by
# the native build's target sorn_page_script (tools/serve/CMakeLists.txt):
# configures the WebAssembly build in WASM (once), builds its module over the
# native build's default pack PACK, stages the package's script and copies it
# to OUT only when it changed (so that sorn is relinked only then).
#   cmake -DSOURCE=... -DWASM=... -DPACK=... -DOUT=... -DEMCMAKE=... -DNODE=... -P page_script.cmake
# Debian's emscripten finds its JavaScript tools (acorn) through NODE_PATH.
set(ENV{NODE_PATH} /usr/share/nodejs)
if(NOT EXISTS ${WASM}/CMakeCache.txt)
  execute_process(
    COMMAND ${EMCMAKE} ${CMAKE_COMMAND} -S ${SOURCE} -B ${WASM} -DCMAKE_BUILD_TYPE=Release
            -DSORN_BUILD_TESTS=OFF -DSORN_PACK_FILE=${PACK} -Wno-dev
    OUTPUT_FILE ${WASM}-configure.log ERROR_FILE ${WASM}-configure.log
    RESULT_VARIABLE failed)
  if(failed)
    file(REMOVE ${WASM}/CMakeCache.txt)
    message(FATAL_ERROR "configuring the WebAssembly build failed: see ${WASM}-configure.log")
  endif()
endif()
# As wide as CMAKE_BUILD_PARALLEL_LEVEL says, else one job per processor.
if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
else()
  cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WASM} --target sornlib_wasm -j${jobs}
                OUTPUT_FILE ${WASM}/build.log ERROR_FILE ${WASM}/build.log
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the WebAssembly build failed: see ${WASM}/build.log")
endif()
execute_process(COMMAND ${NODE} ${SOURCE}/js/build.mjs ${WASM}/bin/sornlib_wasm.js ${WASM}/npm
                OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "staging the npm package's script failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WASM}/npm/dist/index.cjs ${OUT})
