# The service scripts archive, packed from data/servicescriptsstandard into the data folder after
# the folder is assembled (the copied source folder is not part of the data folder).
find_package(Python3 COMPONENTS Interpreter REQUIRED)
file(GLOB T52_SERVICE_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/servicescriptsstandard/*)
add_custom_target(servicescriptsstandard_zip ALL
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/pack_zip.py
          ${CMAKE_SOURCE_DIR}/data/servicescriptsstandard
          ${CMAKE_BINARY_DIR}/AppData/servicescriptsstandard.zip
  COMMAND ${CMAKE_COMMAND} -E remove_directory ${CMAKE_BINARY_DIR}/AppData/servicescriptsstandard
  DEPENDS ${T52_SERVICE_SCRIPTS} ${CMAKE_SOURCE_DIR}/tools/pack_zip.py
  COMMENT "Packing the service scripts into AppData/servicescriptsstandard.zip")
add_dependencies(servicescriptsstandard_zip appdata)
# The setup screen's test scripts, packed from data/testscripts the same way.
file(GLOB T52_TEST_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/testscripts/*)
add_custom_target(testscripts_zip ALL
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/pack_zip.py
          ${CMAKE_SOURCE_DIR}/data/testscripts
          ${CMAKE_BINARY_DIR}/AppData/testscripts.zip
  COMMAND ${CMAKE_COMMAND} -E remove_directory ${CMAKE_BINARY_DIR}/AppData/testscripts
  DEPENDS ${T52_TEST_SCRIPTS} ${CMAKE_SOURCE_DIR}/tools/pack_zip.py
  COMMENT "Packing the setup test scripts into AppData/testscripts.zip")
add_dependencies(testscripts_zip appdata)
