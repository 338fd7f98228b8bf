# layout.cmake -- the folders of an install under a prefix.  Read when the
# build is configured and again when an install runs, so that the folders
# follow the prefix the install goes into.
#
#   dk_layout(PREFIX BINDIR DATADIR)
#
# sets BINDIR and DATADIR, relative to PREFIX: games and share/games/davovaz
# for /usr (Debian's folders for games), bin and share/davovaz for any other
# prefix.  A trailing slash does not count.

function(dk_layout prefix bindir datadir)
  string(REGEX REPLACE "(.)/+$" "\\1" prefix "${prefix}")
  if(prefix STREQUAL "/usr")
    set(${bindir} games PARENT_SCOPE)
    set(${datadir} share/games/davovaz PARENT_SCOPE)
  else()
    set(${bindir} bin PARENT_SCOPE)
    set(${datadir} share/davovaz PARENT_SCOPE)
  endif()
endfunction()
