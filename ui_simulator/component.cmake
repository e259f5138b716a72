# The machine panel's pictures, drawn at build time by tools/simulator/make_panel_pictures.py and
# compiled in as a generated source.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(T52_PANEL_PICTURES ${CMAKE_BINARY_DIR}/generated/ui_simulator/UICSimKR7PanelPictures.cpp)
add_custom_command(OUTPUT ${T52_PANEL_PICTURES}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/simulator/make_panel_pictures.py
          ${T52_PANEL_PICTURES}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/simulator/make_panel_pictures.py
          ${CMAKE_SOURCE_DIR}/tools/make_ui_graphics.py ${CMAKE_SOURCE_DIR}/tools/ui_graphics/canvas.py
  COMMENT "Drawing the simulator panel's pictures")
target_sources(t52_${name} PRIVATE ${T52_PANEL_PICTURES})
set_source_files_properties(${T52_PANEL_PICTURES} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
