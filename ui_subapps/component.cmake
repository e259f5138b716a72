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
# The scripts the service screen lists, packed from data/servicescripts the same way.
file(GLOB T52_SERVICE_LIST_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/servicescripts/*)
add_custom_target(servicescripts_zip ALL
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/pack_zip.py
          ${CMAKE_SOURCE_DIR}/data/servicescripts ${CMAKE_BINARY_DIR}/AppData/servicescripts.zip
  COMMAND ${CMAKE_COMMAND} -E remove_directory ${CMAKE_BINARY_DIR}/AppData/servicescripts
  DEPENDS ${T52_SERVICE_LIST_SCRIPTS} ${CMAKE_SOURCE_DIR}/tools/pack_zip.py
  COMMENT "Packing the service screen's scripts into AppData/servicescripts.zip")
add_dependencies(servicescripts_zip appdata)
