# install.cmake -- what `cmake --install` puts where, and the tests of it.
#
# Installed names are our own: the game (build target `game`) is `davovaz`,
# the editor (`editor`) is `davovaz-editor`, the map checker (`mapcheck`) is
# `davovaz-mapcheck`.  The programs' and the data's folders follow the
# prefix the install goes into (cmake/layout.cmake): under /usr the Debian
# games folders (/usr/games, /usr/share/games/davovaz), under any other
# prefix bin/ and share/davovaz/.  Each program finds the data beside itself
# in either layout (src/platform/sys.cpp).  Desktop entries, icons, the
# metainfo and manual pages go to the usual share/ folders.
#
# The font: installed under /usr, fonts/test.ttf is a link to Debian's copy
# of Humor Sans (package fonts-humor-sans, which the Debian package depends
# on) and its licence text is not installed; under any other prefix the
# source tree's copy is installed with its licence beside it.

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
add_custom_target(manual_pages ALL DEPENDS ${DK_MAN_GZ})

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

# the desktop: entries, icons, the metainfo, manual pages
install(FILES ${DK_DIST}/davovaz.desktop ${DK_DIST}/davovaz-editor.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${DK_DIST}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${DK_GENERATED}/${DK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${DK_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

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
  # one version: --version, the metainfo
  add_test(NAME install_version COMMAND bash ${DK_INSTALL_TESTS}/version.sh
           ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
  set_tests_properties(install_layout install_icons install_desktop install_manpages install_version
                       PROPERTIES LABELS install)
endif()
