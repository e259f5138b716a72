# The looks' tests read the pictures the build draws into the data folder.
if(TARGET ui_archives)
  add_dependencies(${tgt} ui_archives)
endif()
