# content.cmake -- data built from text sources in the repository.
#
# data/map.zkm, the default map, is compiled from tools/levels/default.lvl by
# mapbuild, against the enemy types under data/wiredata/gnmes/.  The glob is
# re-checked at build time, so new or changed type files rebuild the map.

set(DK_DATA ${CMAKE_SOURCE_DIR}/data)
set(DK_DEFAULT_LEVEL ${CMAKE_SOURCE_DIR}/tools/levels/default.lvl)
file(GLOB DK_GNME_FILES CONFIGURE_DEPENDS
     ${DK_DATA}/wiredata/gnmes/*/data.nme ${DK_DATA}/wiredata/gnmes/*/mesh.2d)

add_custom_command(
  OUTPUT ${DK_DATA}/map.zkm
  COMMAND mapbuild ${DK_DEFAULT_LEVEL} ${DK_DATA}/map.zkm ${DK_DATA}
  DEPENDS mapbuild ${DK_DEFAULT_LEVEL} ${DK_GNME_FILES}
  COMMENT "Building the default map data/map.zkm"
  VERBATIM)
add_custom_target(default_map ALL DEPENDS ${DK_DATA}/map.zkm)
