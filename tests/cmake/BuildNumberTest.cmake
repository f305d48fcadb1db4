# A BUILD_NUMBER holding quotes, backslashes, a line break and other awkward bytes still builds, and
# the program prints it back byte for byte, in the build number and in the version text.
# Run with -P; needs TS_SOURCE_DIR, TS_ENGINE_LIB, WORK_DIR, CXX and GENERATOR.
cmake_minimum_required(VERSION 3.25)

set(number "57 \"quoted\" back\\slash; semi;colon
second line\ttab \r é ??= \${HOME} @TS_BUILD_NUMBER_LITERAL@")
set(ENV{BUILD_NUMBER} "${number}")

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/build_number_probe -B ${WORK_DIR} -G ${GENERATOR}
            -DCMAKE_CXX_COMPILER=${CXX} -DTS_SOURCE_DIR=${TS_SOURCE_DIR} -DTS_ENGINE_LIB=${TS_ENGINE_LIB}
    RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "configuring the probe failed:\n${log}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR} RESULT_VARIABLE status OUTPUT_VARIABLE log
                                                                ERROR_VARIABLE log)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the build number broke the build:\n${log}")
endif()
execute_process(COMMAND ${WORK_DIR}/probe RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the probe exited ${status}")
endif()

# The version text is "ver." + application version + "." + build number, with "d" in debug builds.
string(FIND "${out}" "[${number}]\n[ver." at)
string(FIND "${out}" ".${number}]\n" plain)
string(FIND "${out}" ".${number}d]\n" debug)
if(NOT at EQUAL 0 OR (plain EQUAL -1 AND debug EQUAL -1))
    message(FATAL_ERROR "expected the build number back as set, got:\n${out}")
endif()
message(STATUS "build number and version text carry it unchanged")
