# The authored patterns are read from the source tree when the test runs outside CTest.
target_compile_definitions(${tgt} PRIVATE T52_SOURCE_FALLBACK="${CMAKE_SOURCE_DIR}")
