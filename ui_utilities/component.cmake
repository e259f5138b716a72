# The user interface's archives, made into the data folder after it is assembled: the pictures
# and wallpapers drawn by tools/make_ui_graphics.py ("ui_graphics.zip", "ui_wallpapers.zip"),
# their labels set in the font files, with the contact sheet of the windows' pictures beside the
# data folder (not shipped), and the English help pages packed from data/ui_language/english
# ("ui_language_english.zip"; the copied source folder is not part of the data folder).
find_package(Python3 COMPONENTS Interpreter REQUIRED)
file(GLOB T52_UI_ENGLISH_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/ui_language/english/*)
file(GLOB T52_UI_DRAWINGS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/ui_graphics/*.py)
add_custom_target(ui_archives ALL
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make_ui_graphics.py
          ${CMAKE_BINARY_DIR}/AppData --sheet ${CMAKE_BINARY_DIR}/ui_contact_sheet.png
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/pack_zip.py
          ${CMAKE_SOURCE_DIR}/data/ui_language/english
          ${CMAKE_BINARY_DIR}/AppData/ui_language_english.zip
  COMMAND ${CMAKE_COMMAND} -E remove_directory ${CMAKE_BINARY_DIR}/AppData/ui_language
  DEPENDS ${T52_UI_ENGLISH_PAGES} ${CMAKE_SOURCE_DIR}/tools/make_ui_graphics.py
          ${CMAKE_SOURCE_DIR}/tools/pack_zip.py ${T52_UI_DRAWINGS}
  COMMENT "Drawing the user interface's pictures and packing its archives into AppData")
add_dependencies(ui_archives appdata ui_fonts)

# The user interface's font files over Latin-1, rendered by the font generator of the GUI kit
# (platform/peg) into the data folder. The screens place numbers such as "5.00" and "10:30" in
# boxes 28 to 37 pixels wide, and value texts such as the tension's "40.0" in panels 21 by 10
# pixels: DejaVu Sans Condensed (Debian's fonts-dejavu-extra) at 12 pixels fits them, 15 rows a
# line, with 8-pixel digits in the bold face and, without their right side bearing, 6-pixel
# digits in the regular one (the smallest font a text that does not fit falls back to).
set(T52_UI_FONT_FACE /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf CACHE FILEPATH
    "The TrueType face the regular font file of the user interface is rendered from")
set(T52_UI_FONT_FACE_BOLD /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf
    CACHE FILEPATH "The TrueType face the bold font file of the user interface is rendered from")
set(T52_UI_FONT_SIZE 12 CACHE STRING "The pixel size of the user interface's font files")
add_custom_target(ui_fonts ALL
  COMMAND t52fontgen --file ${CMAKE_BINARY_DIR}/AppData/ui_font_default.bin
          ${T52_UI_FONT_FACE}:${T52_UI_FONT_SIZE} --narrow-digits
  COMMAND t52fontgen --file ${CMAKE_BINARY_DIR}/AppData/ui_font_bold.bin
          ${T52_UI_FONT_FACE_BOLD}:${T52_UI_FONT_SIZE}
  COMMENT "Rendering the user interface's font files into AppData")
add_dependencies(ui_fonts appdata t52fontgen)
# A machine booted outside the default build (the window benchmarks) needs these archives too.
set_property(GLOBAL APPEND PROPERTY T52_DATA_FOLDER_TARGETS ui_archives ui_fonts)
