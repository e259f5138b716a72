# The hoop tests read the authored hoop descriptions of the source tree's data folder, and the
# hoop pictures compare with golden pictures of ui_embroidery/tests/golden.
target_compile_definitions(${tgt} PRIVATE T52_SOURCE_FALLBACK="${CMAKE_SOURCE_DIR}")
