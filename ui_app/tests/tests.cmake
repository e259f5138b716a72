# The window tests check the pictures a window names against the archive the build draws into
# the data folder.
if(TARGET ui_archives)
  add_dependencies(${tgt} ui_archives)
endif()
