# Run by cpack on each package's tree before it is packed. The .deb gets Debian's layout: the
# game in /usr/games (it still finds its assets in ../share/sunnyroad), the binary without
# the compiler's notes, and the lintian overrides that explain what is meant.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
  if(NOT EXISTS "${usr}/bin/sunnyroad")
    message(FATAL_ERROR "DebianTree: no ${usr}/bin/sunnyroad to move to /usr/games")
  endif()
  file(MAKE_DIRECTORY "${usr}/games")
  file(RENAME "${usr}/bin/sunnyroad" "${usr}/games/sunnyroad")
  file(GLOB left "${usr}/bin/*")
  if(NOT left)
    file(REMOVE_RECURSE "${usr}/bin")
  endif()
  execute_process(COMMAND "${CPACK_SR_OBJCOPY}" --remove-section=.comment --remove-section=.note "${usr}/games/sunnyroad"
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "DebianTree: ${CPACK_SR_OBJCOPY} could not tidy ${usr}/games/sunnyroad (${rc})")
  endif()
  file(MAKE_DIRECTORY "${usr}/share/lintian/overrides")
  file(COPY_FILE "${CPACK_SR_PACKAGING_DIR}/lintian-overrides" "${usr}/share/lintian/overrides/sunnyroad")
endif()
