# The kit's six default fonts and its two built-in fonts, rendered at build time from the DejaVu Sans face (Debian's
# fonts-dejavu-core) by the generator in tools/fontgen (FreeType, build time only).
find_package(Freetype REQUIRED)
add_executable(t52fontgen ${CMAKE_SOURCE_DIR}/tools/fontgen/t52fontgen.cpp)
target_link_libraries(t52fontgen PRIVATE Freetype::Freetype)
set(T52_FONT_FACE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH
    "The TrueType face the default fonts are rendered from")
set(T52_FONTS_CPP ${CMAKE_BINARY_DIR}/generated/PegDefaultFonts.cpp)
add_custom_command(OUTPUT ${T52_FONTS_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND t52fontgen ${T52_FONTS_CPP} ${T52_FONT_FACE}:8 ${T52_FONT_FACE}:10 ${T52_FONT_FACE}:12
          ${T52_FONT_FACE}:14 ${T52_FONT_FACE}:17 ${T52_FONT_FACE}:22
          --builtin ${T52_FONT_FACE}:12 --builtin13 ${T52_FONT_FACE}:10
  DEPENDS t52fontgen ${T52_FONT_FACE}
  COMMENT "Rendering the default fonts"
  VERBATIM)
set_source_files_properties(${T52_FONTS_CPP} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
target_sources(t52_platform_peg PRIVATE ${T52_FONTS_CPP})
# The image converters: PNG on libpng, GIF on giflib (Debian's libgif-dev; no pkg-config file).
find_package(PNG REQUIRED)
find_path(T52_GIF_INCLUDE gif_lib.h REQUIRED)
find_library(T52_GIF_LIBRARY gif REQUIRED)
target_include_directories(t52_platform_peg PRIVATE ${T52_GIF_INCLUDE})
target_link_libraries(t52_common INTERFACE PNG::PNG ${T52_GIF_LIBRARY})
