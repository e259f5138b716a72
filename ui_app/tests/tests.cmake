# The window tests check the pictures a window names against the archive the build draws into
# the data folder.
if(TARGET ui_archives)
  add_dependencies(${tgt} ui_archives)
endif()
# The message-box window's keys are compared with the bold face they are rendered from.
if(TARGET ui_fonts)
  add_dependencies(${tgt} ui_fonts)
endif()
target_compile_definitions(${tgt} PRIVATE T52_UI_FONT_FACE_BOLD="${T52_UI_FONT_FACE_BOLD}"
                                          T52_UI_FONT_SIZE=${T52_UI_FONT_SIZE})
