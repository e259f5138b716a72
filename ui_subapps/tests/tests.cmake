# Fallback for the golden pictures when the test runs outside CTest.
target_compile_definitions(${tgt} PRIVATE T52_SOURCE_FALLBACK="${CMAKE_SOURCE_DIR}")
# The looks' tests read the pictures the build draws into the data folder.
if(TARGET ui_archives)
  add_dependencies(${tgt} ui_archives)
endif()
