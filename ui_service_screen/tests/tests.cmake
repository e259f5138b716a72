# The picture tests read the archive the build draws into the data folder, and run the drawing
# tool again beside it.
if(TARGET ui_archives)
  add_dependencies(${tgt} ui_archives)
endif()
if(TARGET appdata)
  add_dependencies(${tgt} appdata)
endif()
# No test starts a thread.
set(T52_THREAD_TESTS "NONE")
