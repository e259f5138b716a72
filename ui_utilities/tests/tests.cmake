# The shipped-archive and font-file tests read the assembled data folder, and compare the fonts
# with the faces they are rendered from.
if(TARGET ui_archives)
  add_dependencies(${tgt} ui_archives ui_fonts)
endif()
target_compile_definitions(${tgt} PRIVATE T52_FONT_FACE="${T52_FONT_FACE}"
                                          T52_UI_FONT_FACE="${T52_UI_FONT_FACE}"
                                          T52_UI_FONT_FACE_BOLD="${T52_UI_FONT_FACE_BOLD}"
                                          T52_UI_FONT_SIZE=${T52_UI_FONT_SIZE})
