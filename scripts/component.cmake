# The machine's start-up script archive, packed from data/startupscripts into the data folder
# after the folder is assembled (the copied source folder is not part of the data folder).
find_package(Python3 COMPONENTS Interpreter REQUIRED)
file(GLOB T52_STARTUP_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/startupscripts/*)
add_custom_target(startupscripts_zip ALL
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/pack_zip.py
          ${CMAKE_SOURCE_DIR}/data/startupscripts ${CMAKE_BINARY_DIR}/AppData/startupscripts.zip
  COMMAND ${CMAKE_COMMAND} -E remove_directory ${CMAKE_BINARY_DIR}/AppData/startupscripts
  DEPENDS ${T52_STARTUP_SCRIPTS} ${CMAKE_SOURCE_DIR}/tools/pack_zip.py
  COMMENT "Packing the start-up scripts into AppData/startupscripts.zip")
add_dependencies(startupscripts_zip appdata)
