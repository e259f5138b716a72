# The picture tests read the archive the build draws into the data folder.
if(TARGET ui_archives)
  add_dependencies(${tgt} ui_archives)
endif()
# None of the tests starts a thread.
set(T52_THREAD_TESTS "NONE")
