# The picture tests read the archive the build draws into the data folder, and run the drawing
# tool again beside it.
if(TARGET ui_archives)
  add_dependencies(${tgt} ui_archives)
endif()
# No test here starts a thread: the ThreadSanitizer build leaves the program out.
set(T52_THREAD_TESTS NONE)
