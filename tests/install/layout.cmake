# The install folders of a prefix (cmake/layout.cmake): Debian's games
# folders for /usr alone, bin and share/davovaz for every other prefix.
#
#   cmake -DSOURCE_DIR=... -P tests/install/layout.cmake
include(${SOURCE_DIR}/cmake/layout.cmake)

set(failed 0)
# prefix|bin folder|data folder
foreach(case
    "/usr|games|share/games/davovaz"
    "/usr/|games|share/games/davovaz"
    "/usr//|games|share/games/davovaz"
    "/usr/local|bin|share/davovaz"
    "/home/someone/.local|bin|share/davovaz"
    "/opt/usr|bin|share/davovaz"
    "/usrx|bin|share/davovaz"
    "/|bin|share/davovaz")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 prefix)
  list(GET case 1 want_bin)
  list(GET case 2 want_data)
  dk_layout("${prefix}" bin data)
  if(NOT bin STREQUAL want_bin OR NOT data STREQUAL want_data)
    message(SEND_ERROR "prefix ${prefix}: ${bin} and ${data}, not ${want_bin} and ${want_data}")
    set(failed 1)
  endif()
endforeach()
if(NOT failed)
  message(STATUS "layout ok")
endif()
