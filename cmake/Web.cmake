# The emscripten side of the build (Debian's emscripten 3.1.6): the header-only libraries reach
# emcc through a folder of symlinks, never the whole /usr/include (its glibc headers would win over
# emscripten's libc), GoogleTest is built from Debian's sources, and test programs run under node.
set(TS_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${TS_WEB_INCLUDE})
foreach(lib glm nlohmann stb)
    if(NOT EXISTS /usr/include/${lib})
        message(FATAL_ERROR "web build: /usr/include/${lib} is missing; run scripts/setup.sh")
    endif()
    file(CREATE_LINK /usr/include/${lib} ${TS_WEB_INCLUDE}/${lib} SYMBOLIC)
endforeach()

set(STB_INCLUDE_DIR ${TS_WEB_INCLUDE}/stb CACHE PATH "stb headers" FORCE)

add_library(ts_glm INTERFACE)
target_include_directories(ts_glm SYSTEM INTERFACE ${TS_WEB_INCLUDE})

add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${TS_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# emcc runs its JS optimiser on node, which finds acorn only through NODE_PATH.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# Test programs: node runs them with the real file system, as a native test would see it.
set(TS_NODE_EMULATOR node --no-experimental-fetch --stack-size=4096)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TS_NODE_EMULATOR})
set(TS_NODE_TEST_LINK_OPTIONS -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
                             )

# clang 14 keeps coroutines under std::experimental only, and warns about that on every use.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# emscripten leaves out exception catching unless asked, and catching everywhere costs a tenth of the
# download. The game catches in one place: the analytics fan-out, which keeps a provider's failure
# from stopping the game; the page allows catching there only. Tests catch what they expect to be
# thrown, so a build with tests catches everywhere.
if(TS_BUILD_TESTS)
    set(TS_WEB_CATCHING -sDISABLE_EXCEPTION_CATCHING=0)
else()
    set(TS_WEB_CATCHING "-sEXCEPTION_CATCHING_ALLOWED=[_ZN19AnalyticsController9SendEventE19eAnalyticsEventTypeRKNSt3__26vectorINS1_12basic_stringIcNS1_11char_traitsIcEENS1_9allocatorIcEEEENS6_IS8_EEEE]")
endif()
add_compile_options("SHELL:${TS_WEB_CATCHING}")
add_link_options("SHELL:${TS_WEB_CATCHING}")

option(TS_WEB_LTO "Link-time optimisation for the web page" OFF)
# The page is downloaded on a phone: optimise for size. Tests with assertions still want some speed.
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG")
set(CMAKE_CXX_FLAGS_DEBUG "-O1")
if(TS_WEB_LTO)
    add_compile_options(-flto)
    add_link_options(-flto)
endif()
