# Installing the game the way a Linux desktop expects (cmake --install), and the .deb packed from
# that same install (scripts/package.sh).
#
#   bin/tumblestack
#   share/tumblestack/                  the data assets; the game finds them from bin/ with no flag
#   share/applications/<id>.desktop     the menu entry
#   share/icons/hicolor/*/apps/<id>.*   the icon, drawn at build time by tools/icon
#   share/metainfo/<id>.metainfo.xml    the software centre's description
#   share/doc/tumblestack/copyright
if(NOT TARGET tumblestack)
    return()
endif()

include(GNUInstallDirs)

set(TS_APP_ID org.tumblestack.TumbleStack)
set(TS_INSTALL_ASSETS_DIR ${CMAKE_INSTALL_DATADIR}/tumblestack)
set(TS_ICON_SIZES 48 64 128 256 512)

# The package carries the version the options panel shows, without the "ver." and the debug mark.
# A Debian version allows only letters, digits and . + ~, so anything else in the build number
# becomes "~" there (the panel keeps the build number as given).
string(STRIP "${TS_BUILD_NUMBER}" TS_PACKAGE_BUILD)
string(REGEX REPLACE "[^A-Za-z0-9.+~]" "~" TS_PACKAGE_BUILD_SAFE "${TS_PACKAGE_BUILD}")
if(NOT TS_PACKAGE_BUILD_SAFE STREQUAL TS_BUILD_NUMBER)
    message(WARNING "BUILD_NUMBER '${TS_BUILD_NUMBER}' is not a valid Debian version part; "
                    "the package uses '${TS_PACKAGE_BUILD_SAFE}'")
endif()
set(TS_PACKAGE_VERSION "${PROJECT_VERSION}.${TS_PACKAGE_BUILD_SAFE}")
# string(TIMESTAMP) follows SOURCE_DATE_EPOCH, so a reproducible build can pin the date.
string(TIMESTAMP TS_RELEASE_DATE "%Y-%m-%d" UTC)

# The game looks for its assets relative to its own folder, so the install can be moved as a whole.
file(RELATIVE_PATH TS_INSTALLED_ASSETS_RELATIVE "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/tumblestack")
target_compile_definitions(tumblestack PRIVATE TS_INSTALLED_ASSETS_RELATIVE="${TS_INSTALLED_ASSETS_RELATIVE}")

install(TARGETS tumblestack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${TS_INSTALL_ASSETS_DIR})
install(FILES packaging/linux/${TS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(packaging/linux/${TS_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/packaging/${TS_APP_ID}.metainfo.xml
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${TS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/linux/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tumblestack)

# The icon: the game's pieces in the game's number colours, painted at every size and as an SVG.
file(GLOB TS_ICON_SOURCES CONFIGURE_DEPENDS tools/icon/*.cpp)
add_executable(tumblestack-icon ${TS_ICON_SOURCES})
target_link_libraries(tumblestack-icon PRIVATE ts_game)
target_include_directories(tumblestack-icon PRIVATE /usr/include/stb)
target_compile_options(tumblestack-icon PRIVATE ${TS_WARNINGS})
set(TS_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(TS_ICON_FILES ${TS_ICON_DIR}/scalable/apps/${TS_APP_ID}.svg)
foreach(size IN LISTS TS_ICON_SIZES)
    list(APPEND TS_ICON_FILES ${TS_ICON_DIR}/${size}x${size}/apps/${TS_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${TS_ICON_FILES}
                   COMMAND tumblestack-icon ${TS_ICON_DIR} ${TS_APP_ID} ${TS_ICON_SIZES}
                   DEPENDS tumblestack-icon
                   COMMENT "Painting the application icon")
add_custom_target(tumblestack_icons ALL DEPENDS ${TS_ICON_FILES})
install(DIRECTORY ${TS_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# ---- the .deb ---------------------------------------------------------------------------------
if(NOT TARGET ts_desktop)
    return()
endif()

set(TS_PACKAGE_MAINTAINER "The Tumble Stack developers <maintainers@tumblestack.invalid>"
    CACHE STRING "Maintainer field of the .deb")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tumblestack)
set(CPACK_PACKAGE_VERSION ${TS_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tumble Stack developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D puzzle game of somersaulting stacks")
set(CPACK_PACKAGE_DESCRIPTION
    "Swipe a stack of numbered pieces onto a neighbouring stack with the same number: it somersaults
over and lands upside down on top of it. Keep merging until every piece is gathered into one
stack. The first two levels teach the game; every later board is generated and grows with the level.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TS_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the libraries the binary links (SDL2, GLES, fontconfig, the C++ runtime).
# SDL opens EGL at run time and fontconfig has to find the DejaVu face the game asks for, so those
# two are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, fonts-dejavu-core")
# Packing installs everything (all of it is the default component) but names the component, so the
# install writes install_manifest_Unspecified.txt and leaves install_manifest.txt, the player's
# record of their own `cmake --install`, alone.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
include(CPack)

# ---- the install and the package, tested ------------------------------------------------------
if(TS_BUILD_TESTS)
    add_test(NAME install.package_installs_and_plays
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR} ${TS_APP_ID})
    set_tests_properties(install.package_installs_and_plays PROPERTIES LABELS install TIMEOUT 300)
endif()
