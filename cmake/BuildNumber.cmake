# The build number text resource: BUILD_NUMBER from the environment ("0" when unset or empty), stamped
# into a generated header as a C++ string literal. The text is whatever the build machine hands over,
# so it is escaped byte by byte: quotes, backslashes, line breaks and anything outside printable ASCII
# cannot break the literal.

# Sets `out` to `text` written as the inside of a C++ string literal.
function(ts_escape_cxx_string out text)
    set(escaped "")
    string(LENGTH "${text}" length)
    if(length GREATER 0)
        math(EXPR last "${length} - 1")
        foreach(i RANGE 0 ${last})
            string(SUBSTRING "${text}" ${i} 1 c)
            string(HEX "${c}" hex)
            math(EXPR byte "0x${hex}")
            if(c STREQUAL "\"")
                string(APPEND escaped "\\\"")
            elseif(c STREQUAL "\\")
                string(APPEND escaped "\\\\")
            elseif(c STREQUAL "\n")
                string(APPEND escaped "\\n")
            elseif(c STREQUAL "\t")
                string(APPEND escaped "\\t")
            elseif(c STREQUAL "\r")
                string(APPEND escaped "\\r")
            elseif(byte LESS 32 OR byte GREATER 126 OR c STREQUAL "?")
                # Three octal digits always end the escape, whatever character follows; "?" is
                # escaped too so no two of them ever read as a trigraph to an older compiler.
                math(EXPR d1 "${byte} / 64")
                math(EXPR d2 "(${byte} / 8) % 8")
                math(EXPR d3 "${byte} % 8")
                string(APPEND escaped "\\${d1}${d2}${d3}")
            else()
                string(APPEND escaped "${c}")
            endif()
        endforeach()
    endif()
    set(${out} "${escaped}" PARENT_SCOPE)
endfunction()

# Writes the header that defines TS_BUILD_NUMBER_TEXT to `file`, and sets TS_BUILD_NUMBER to the raw
# text for the rest of the build (the package version is made from it).
function(ts_write_build_number_header file)
    if(DEFINED ENV{BUILD_NUMBER} AND NOT "$ENV{BUILD_NUMBER}" STREQUAL "")
        set(number "$ENV{BUILD_NUMBER}")
    else()
        set(number "0")
    endif()
    ts_escape_cxx_string(TS_BUILD_NUMBER_LITERAL "${number}")
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/BuildNumber.h.in "${file}" @ONLY)
    set(TS_BUILD_NUMBER "${number}" PARENT_SCOPE)
endfunction()
