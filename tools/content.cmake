# content.cmake -- data built from text sources in the repository.
#
# data/map.zkm, the default map, is compiled from tools/levels/default.lvl by
# mapbuild, against the enemy types under data/wiredata/gnmes/.  The glob is
# re-checked at build time, so new or changed type files rebuild the map.
#
# The maps of the missions follow one naming rule: the level source's path
# under tools/levels/ is the mission folder's path under data/, and the map
# is that folder's map.zkm.
#
#   tools/levels/Maps/<name>.lvl            -> data/Maps/<name>/map.zkm
#   tools/levels/Campaigns/<name>/<n>.lvl   -> data/Campaigns/<name>/<n>/map.zkm
#
# A new .lvl file in either place is found at the next build (the globs are
# re-checked); its mission folder also needs mission.bri and mission.dbri.

set(DK_DATA ${CMAKE_SOURCE_DIR}/data)
set(DK_LEVELS ${CMAKE_SOURCE_DIR}/tools/levels)
set(DK_DEFAULT_LEVEL ${DK_LEVELS}/default.lvl)
file(GLOB DK_GNME_FILES CONFIGURE_DEPENDS
     ${DK_DATA}/wiredata/gnmes/*/data.nme ${DK_DATA}/wiredata/gnmes/*/mesh.2d)

add_custom_command(
  OUTPUT ${DK_DATA}/map.zkm
  COMMAND mapbuild ${DK_DEFAULT_LEVEL} ${DK_DATA}/map.zkm ${DK_DATA}
  DEPENDS mapbuild ${DK_DEFAULT_LEVEL} ${DK_GNME_FILES}
  COMMENT "Building the default map data/map.zkm"
  VERBATIM)
add_custom_target(default_map ALL DEPENDS ${DK_DATA}/map.zkm)

# the mission maps
file(GLOB DK_MISSION_LEVELS CONFIGURE_DEPENDS RELATIVE ${DK_LEVELS}
     ${DK_LEVELS}/Maps/*.lvl ${DK_LEVELS}/Campaigns/*/*.lvl)
set(DK_MISSION_MAPS)
foreach(level ${DK_MISSION_LEVELS})
  get_filename_component(where ${level} DIRECTORY)
  get_filename_component(mission ${level} NAME_WLE)
  set(folder ${DK_DATA}/${where}/${mission})
  add_custom_command(
    OUTPUT ${folder}/map.zkm
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND mapbuild ${DK_LEVELS}/${level} ${folder}/map.zkm ${DK_DATA}
    DEPENDS mapbuild ${DK_LEVELS}/${level} ${DK_GNME_FILES}
    COMMENT "Building the mission map data/${where}/${mission}/map.zkm"
    VERBATIM)
  list(APPEND DK_MISSION_MAPS ${folder}/map.zkm)
endforeach()
add_custom_target(mission_maps ALL DEPENDS ${DK_MISSION_MAPS})

# The pars of the shipped missions: each winning replay in tests/replays/
# (its mission folder with "-" for "/": Campaigns-Sketchbook-2.dkr) gives
# its frame count to the mission's folder as par.txt (tools/parbuild.cpp),
# beside the map, so that the installed data carries it.
file(GLOB DK_PAR_REPLAYS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/replays/*.dkr)
set(DK_MISSION_PARS)
foreach(replay ${DK_PAR_REPLAYS})
  get_filename_component(name ${replay} NAME_WE)
  string(REPLACE "-" "/" where ${name})
  add_custom_command(
    OUTPUT ${DK_DATA}/${where}/par.txt
    COMMAND parbuild ${replay} ${DK_DATA}
    DEPENDS parbuild ${replay} ${DK_DATA}/${where}/map.zkm
    COMMENT "Writing the par data/${where}/par.txt"
    VERBATIM)
  list(APPEND DK_MISSION_PARS ${DK_DATA}/${where}/par.txt)
endforeach()
add_custom_target(mission_pars ALL DEPENDS ${DK_MISSION_PARS})
add_dependencies(mission_pars mission_maps)
# the game shows them: building it writes them
add_dependencies(game mission_pars)
