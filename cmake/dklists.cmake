# dklists.cmake -- every source file of src/ belongs to exactly one library's
# list.  Each folder's CMakeLists.txt names its files with dk_sources(); at
# the end of the configure step dk_check_sources() compares the lists with
# what the folders hold and stops the build on a file in no list or in two.

# dk_sources(VAR file...): the files, as given, into VAR of the caller, and
# their full paths onto the project's record of listed files
function(dk_sources var)
  set(listed)
  foreach(f ${ARGN})
    get_filename_component(full ${f} ABSOLUTE)
    list(APPEND listed ${full})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY DK_LISTED_SOURCES ${listed})
  set(${var} ${ARGN} PARENT_SCOPE)
endfunction()

function(dk_check_sources root)
  file(GLOB_RECURSE held CONFIGURE_DEPENDS ${root}/*.cpp ${root}/*.h)
  get_property(listed GLOBAL PROPERTY DK_LISTED_SOURCES)
  set(problems)
  foreach(f ${held})
    list(FIND listed ${f} at)
    if(at EQUAL -1)
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
      list(APPEND problems "  ${rel} is in no list")
    endif()
  endforeach()
  set(seen)
  foreach(f ${listed})
    list(FIND seen ${f} at)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
    if(NOT at EQUAL -1)
      list(APPEND problems "  ${rel} is in two lists")
    elseif(NOT EXISTS ${f})
      list(APPEND problems "  ${rel} is listed but does not exist")
    endif()
    list(APPEND seen ${f})
  endforeach()
  if(problems)
    string(REPLACE ";" "\n" problems "${problems}")
    message(FATAL_ERROR "Every file under src/ belongs to exactly one library's list "
                        "(the CMakeLists.txt of its folder):\n${problems}")
  endif()
endfunction()
