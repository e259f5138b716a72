# The shipped-archive tests read the archives of the assembled data folder.
if(TARGET ui_archives)
  add_dependencies(${tgt} ui_archives)
endif()
