# The web page: build/<preset>/page/ holds index.html, tumblestack.js, tumblestack.wasm and
# tumblestack.data (the data assets and the font subset, unpacked into the page's file system).
set(TS_PAGE_DIR ${CMAKE_BINARY_DIR}/page)

# The font the desktop finds through fontconfig, cut down to the Latin-1 letters and the few
# punctuation marks the game's texts may use: about 20 KB instead of 700.
if(NOT TS_WEB_FONT)
    find_program(TS_FC_MATCH fc-match)
    if(TS_FC_MATCH)
        execute_process(COMMAND ${TS_FC_MATCH} -f "%{family}\n%{file}" "DejaVu Sans:bold"
                        OUTPUT_VARIABLE TS_FC_ANSWER OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE TS_FC_RESULT)
        string(REPLACE "\n" ";" TS_FC_ANSWER "${TS_FC_ANSWER}")
        list(LENGTH TS_FC_ANSWER TS_FC_COUNT)
        if(TS_FC_RESULT EQUAL 0 AND TS_FC_COUNT EQUAL 2)
            list(GET TS_FC_ANSWER 0 TS_FC_FAMILY)
            list(GET TS_FC_ANSWER 1 TS_FC_FILE)
            # fontconfig always answers; only the family the labels are laid out for will do.
            if(TS_FC_FAMILY MATCHES "^DejaVu Sans(,|$)")
                set(TS_FOUND_FONT ${TS_FC_FILE})
            endif()
        endif()
    endif()
    # Where fonts-dejavu-core puts it, for a machine without fc-match.
    if(NOT TS_FOUND_FONT AND EXISTS /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
        set(TS_FOUND_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
    endif()
    set(TS_WEB_FONT "${TS_FOUND_FONT}" CACHE FILEPATH "TrueType font packed into the web page")
endif()
if(NOT EXISTS "${TS_WEB_FONT}")
    message(FATAL_ERROR "web build: no \"DejaVu Sans:bold\" font found (install fonts-dejavu-core, or set TS_WEB_FONT)")
endif()
# Debian's python3-fonttools belongs to Debian's python, whatever python3 comes first on PATH.
find_program(TS_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TS_SYSTEM_PYTHON)
    find_program(TS_SYSTEM_PYTHON python3)
endif()
execute_process(COMMAND ${TS_SYSTEM_PYTHON} -c "import fontTools.subset" RESULT_VARIABLE TS_FONTTOOLS_MISSING
                OUTPUT_QUIET ERROR_QUIET)
if(TS_FONTTOOLS_MISSING)
    message(FATAL_ERROR "web build: ${TS_SYSTEM_PYTHON} has no fontTools (install python3-fonttools)")
endif()
set(TS_WEB_FONT_SUBSET ${CMAKE_BINARY_DIR}/web-files/game.ttf)
add_custom_command(
    OUTPUT ${TS_WEB_FONT_SUBSET}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-files
    COMMAND ${TS_SYSTEM_PYTHON} -m fontTools.subset ${TS_WEB_FONT}
            --unicodes=U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201D,U+2022,U+2026,U+20AC,U+2122
            --layout-features=kern --no-hinting --desubroutinize --name-IDs=
            --output-file=${TS_WEB_FONT_SUBSET}
    DEPENDS ${TS_WEB_FONT}
    COMMENT "Cutting the web font down to Latin-1"
    VERBATIM)
add_custom_target(ts_web_font DEPENDS ${TS_WEB_FONT_SUBSET})

file(GLOB_RECURSE TS_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
file(GLOB TS_SHELL_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.css
     ${CMAKE_SOURCE_DIR}/web/*.js)

add_executable(tumblestack src/main/WebMain.cpp src/main/UrlOptions.cpp src/main/Options.cpp)
add_dependencies(tumblestack ts_web_font)
target_link_libraries(tumblestack PRIVATE ts_web ts_tools ts_game ts_headless ts_sdk)
target_compile_options(tumblestack PRIVATE ${TS_WARNINGS})
set_target_properties(tumblestack PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${TS_PAGE_DIR})
# The packed files are inputs of the link: a changed asset or font packs again.
set_property(TARGET tumblestack APPEND PROPERTY LINK_DEPENDS ${TS_WEB_FONT_SUBSET} ${TS_ASSET_FILES})
target_link_options(tumblestack PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    # Smaller download: the compact allocator, and no GL extension or text-decoder fallbacks that
    # a WebGL 2 browser never needs.
    -sMALLOC=emmalloc -sTEXTDECODER=2 -sGL_EXTENSIONS_IN_PREFIXED_FORMAT=0
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sGL_SUPPORT_SIMPLE_ENABLE_EXTENSIONS=0
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_ts_state -sEXPORTED_RUNTIME_METHODS=UTF8ToString
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${TS_WEB_FONT_SUBSET}@/fonts/game.ttf"
    $<$<CONFIG:Debug>:-sASSERTIONS=1>)

# The shell page sits beside the program.
set(TS_SHELL_COPIES "")
foreach(file ${TS_SHELL_FILES})
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${TS_PAGE_DIR}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${file} ${TS_PAGE_DIR}/${name}
                       DEPENDS ${file} VERBATIM)
    list(APPEND TS_SHELL_COPIES ${TS_PAGE_DIR}/${name})
endforeach()
add_custom_target(ts_web_shell ALL DEPENDS ${TS_SHELL_COPIES})
