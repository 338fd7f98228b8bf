# release.cmake -- the version every part of a release shows, and where an
# installed program finds its data.
#
# The version is the one of project() at the top: the menu's title, both
# programs' --version, the Debian package and the AppStream release read it
# from here (dkversion.h for the programs).

# the day the version in project() was released (the metainfo's release)
set(DK_RELEASE_DATE 2026-12-14)

# The AppStream id and the web address of the project, where the metainfo's
# screenshots are published (docs/ of the source tree).  The project has no
# public address yet: .example marks the placeholder to replace.
set(DK_APP_ID example.davovaz.Davovaz)
set(DK_HOMEPAGE https://davovaz.example)
set(DK_SCREENSHOTS_URL ${DK_HOMEPAGE}/docs)

# who answers for the Debian package
set(DK_MAINTAINER "Davovaz maintainers <maintainers@users.noreply.c-seed-eb227535.example>")

set(DK_GENERATED ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/dkversion.h.in ${DK_GENERATED}/dkversion.h @ONLY)

# Folders of an install, which follow the prefix the install goes into
# (cmake --install --prefix, or cpack's /usr): into /usr the programs go to
# games/ and the data to share/games/davovaz/, as Debian lays out its games;
# into any other prefix, to bin/ and share/davovaz/.
include(${CMAKE_SOURCE_DIR}/cmake/layout.cmake)

# Where a program started outside its data folder looks for it: beside
# itself, as either layout installs it, then the source tree it was built
# from, then the data folder of the configured prefix.
dk_layout(/usr DK_DEBIAN_BINDIR DK_DEBIAN_DATADIR)
dk_layout(/usr/local DK_PLAIN_BINDIR DK_PLAIN_DATADIR)
file(RELATIVE_PATH DK_DATA_REL_DEBIAN /usr/${DK_DEBIAN_BINDIR} /usr/${DK_DEBIAN_DATADIR})
file(RELATIVE_PATH DK_DATA_REL_PLAIN /usr/local/${DK_PLAIN_BINDIR} /usr/local/${DK_PLAIN_DATADIR})
dk_layout(${CMAKE_INSTALL_PREFIX} DK_CONFIGURED_BINDIR DK_CONFIGURED_DATADIR)
set(DK_INSTALL_DATA_DIR ${CMAKE_INSTALL_PREFIX}/${DK_CONFIGURED_DATADIR})
