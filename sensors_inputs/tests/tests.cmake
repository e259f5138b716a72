# Fallback for the shipped import files and golden tables when the test runs outside CTest.
target_compile_definitions(${tgt} PRIVATE T52_SOURCE_FALLBACK="${CMAKE_SOURCE_DIR}")
