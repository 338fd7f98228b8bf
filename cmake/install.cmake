# install.cmake -- what `cmake --install` and `cpack -G DEB` put where, and
# the tests of it.
#
# Installed names are our own: the game (build target `game`) is `davovaz`,
# the editor (`editor`) is `davovaz-editor`, the map checker (`mapcheck`) is
# `davovaz-mapcheck`.  The programs' and the data's folders follow the
# prefix the install goes into (cmake/layout.cmake): under /usr the Debian
# games folders (/usr/games, /usr/share/games/davovaz), under any other
# prefix bin/ and share/davovaz/.  Each program finds the data beside itself
# in either layout (src/platform/sys.cpp).  Desktop entries, icons, the
# metainfo, manual pages and the copyright go to the usual share/ folders.
#
# The font: installed under /usr, fonts/test.ttf is a link to Debian's copy
# of Humor Sans (package fonts-humor-sans, which the Debian package depends
# on) and its licence text is not installed; under any other prefix the
# source tree's copy is installed with its licence beside it.  The letters
# Humor Sans lacks come from DejaVu Sans, found where the system installs
# it (src/drawing/pages.cpp; package fonts-dejavu-core, a dependency).

set(DK_DIST ${CMAKE_SOURCE_DIR}/dist)
set(DK_SYSTEM_FONT /usr/share/fonts/truetype/humor-sans/Humor-Sans.ttf)

# -------------------------------------------------------------- made files

# the metainfo and the manual pages carry the version and its day
configure_file(${DK_DIST}/davovaz.metainfo.xml.in ${DK_GENERATED}/${DK_APP_ID}.metainfo.xml @ONLY)
set(DK_MAN_PAGES davovaz davovaz-editor davovaz-mapcheck)
set(DK_MAN_GZ)
foreach(page ${DK_MAN_PAGES})
  configure_file(${DK_DIST}/man/${page}.6.in ${DK_GENERATED}/man/${page}.6 @ONLY)
  # compressed as Debian wants them: best, and without a name or a time
  add_custom_command(
    OUTPUT ${DK_GENERATED}/man/${page}.6.gz
    COMMAND gzip -9 -n -c ${DK_GENERATED}/man/${page}.6 > ${DK_GENERATED}/man/${page}.6.gz
    DEPENDS ${DK_GENERATED}/man/${page}.6
    COMMENT "Compressing the manual page ${page}(6)")
  list(APPEND DK_MAN_GZ ${DK_GENERATED}/man/${page}.6.gz)
endforeach()
# the changelog, as Debian names it for a package of its own upstream
add_custom_command(
  OUTPUT ${DK_GENERATED}/changelog.gz
  COMMAND gzip -9 -n -c ${DK_DIST}/changelog > ${DK_GENERATED}/changelog.gz
  DEPENDS ${DK_DIST}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(manual_pages ALL DEPENDS ${DK_MAN_GZ} ${DK_GENERATED}/changelog.gz)

# -------------------------------------------------------------- install

# the folders of the prefix the install goes into: DK_BINDIR, DK_DATADIR
install(CODE "include(\"${CMAKE_SOURCE_DIR}/cmake/layout.cmake\")
dk_layout(\"\${CMAKE_INSTALL_PREFIX}\" DK_BINDIR DK_DATADIR)")

# the programs under their installed names, stripped when the install asks
# (cmake --install --strip; cpack does) as Debian strips its programs
set(DK_INSTALLED_PROGRAMS game=davovaz editor=davovaz-editor mapcheck=davovaz-mapcheck)
foreach(pair ${DK_INSTALLED_PROGRAMS})
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 target)
  list(GET pair 1 name)
  install(PROGRAMS $<TARGET_FILE:${target}> DESTINATION \${DK_BINDIR} RENAME ${name})
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${DK_BINDIR}/${name}\")
endif()")
endforeach()

# the data; editors' and the map writer's leftovers stay behind
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION \${DK_DATADIR}
        PATTERN "*.tmp*" EXCLUDE PATTERN "*.swp" EXCLUDE PATTERN "map.dkm" EXCLUDE
        PATTERN "fonts" EXCLUDE)
install(CODE "set(fonts \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${DK_DATADIR}/fonts\")
if(DK_BINDIR STREQUAL \"games\")
  # Debian's font, linked relative to the data folder as Debian links
  # within /usr
  file(MAKE_DIRECTORY \"\${fonts}\")
  file(RELATIVE_PATH target \"\${CMAKE_INSTALL_PREFIX}/\${DK_DATADIR}/fonts\" \"${DK_SYSTEM_FONT}\")
  message(STATUS \"Installing: \${fonts}/test.ttf -> \${target}\")
  file(REMOVE \"\${fonts}/test.ttf\")
  file(CREATE_LINK \"\${target}\" \"\${fonts}/test.ttf\" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${fonts}/test.ttf\")
else()
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/\${DK_DATADIR}/fonts\" TYPE FILE FILES
       \"${CMAKE_SOURCE_DIR}/data/fonts/test.ttf\" \"${CMAKE_SOURCE_DIR}/data/fonts/LICENSE-Humor-Sans.txt\")
endif()")

# the desktop: entries, icons, the metainfo, manual pages, the copyright
# and the changelog
install(FILES ${DK_DIST}/davovaz.desktop ${DK_DIST}/davovaz-editor.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${DK_DIST}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${DK_GENERATED}/${DK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${DK_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${DK_DIST}/copyright ${DK_GENERATED}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# -------------------------------------------------------------- package

# cpack -G DEB in the build folder: the install above under /usr (cpack
# installs with DESTDIR, so the layout sees the prefix /usr), its library
# dependencies computed from the programs by dpkg-shlibdeps
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME davovaz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${DK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cave flying shooter drawn in trembling pencil strokes")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A side-scrolling game whose every frame is drawn as trembling pencil strokes
on white. You fly a small aircraft through a long cave, turn and thrust
against gravity, bounce off the rock, and fight ground enemies with a machine
gun and bombs that draw on one recovering energy store. Single missions, a
campaign, internet radio under the sound effects, recorded replays, and a
level editor with a map checker.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian's copy of the font, and DejaVu Sans for the letters it lacks;
# xmessage shows the game's messages, the authorities' bundle checks HTTPS
# stations
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-humor-sans, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "x11-utils, ca-certificates")
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)

# -------------------------------------------------------------- tests

if(DAVOVAZ_TESTS)
  set(DK_INSTALL_TESTS ${CMAKE_SOURCE_DIR}/tests/install)
  # the folders of a prefix
  add_test(NAME install_layout COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
           -P ${DK_INSTALL_TESTS}/layout.cmake)
  # the icons: made again, byte for byte
  add_test(NAME install_icons COMMAND bash ${DK_INSTALL_TESTS}/icons.sh ${CMAKE_SOURCE_DIR})
  # desktop-file-validate and appstreamcli validate
  add_test(NAME install_desktop COMMAND bash ${DK_INSTALL_TESTS}/desktop.sh
           ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  # the manual pages render without warnings
  add_test(NAME install_manpages COMMAND bash ${DK_INSTALL_TESTS}/manpages.sh ${CMAKE_BINARY_DIR})
  # one version: --version, the metainfo, the changelog
  add_test(NAME install_version COMMAND bash ${DK_INSTALL_TESTS}/version.sh
           ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
  set_tests_properties(install_layout install_icons install_desktop install_manpages install_version
                       PROPERTIES LABELS install)
  # The Debian package, made once from this build (package_build), then
  # its contents and a run of the unpacked game under Xvfb beside lintian.
  # The two wait for the package, so all three are started among the first.
  add_test(NAME package_build COMMAND bash ${DK_INSTALL_TESTS}/package_build.sh ${CMAKE_BINARY_DIR})
  add_test(NAME package_contents_and_run COMMAND bash ${DK_INSTALL_TESTS}/package.sh
           ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
  add_test(NAME package_lintian COMMAND bash ${DK_INSTALL_TESTS}/package_lintian.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(package_build PROPERTIES FIXTURES_SETUP davovaz_deb LABELS package
                       TIMEOUT 300 COST 800)
  set_tests_properties(package_contents_and_run package_lintian PROPERTIES
                       FIXTURES_REQUIRED davovaz_deb LABELS package TIMEOUT 300 COST 700)
endif()
