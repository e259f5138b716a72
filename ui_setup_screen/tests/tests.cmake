# The picture tests read the archive the build draws into the data folder; the window's tests boot
# the machine on a copy of that folder.
if(TARGET ui_archives)
  add_dependencies(${tgt} ui_archives)
endif()
if(TARGET appdata)
  add_dependencies(${tgt} appdata)
endif()
# Only the window's tests start threads (the booted machine's).
set(T52_THREAD_TESTS "SetupWindow*:SetupPage*")

# The sanitizer builds' shares: the setup screen booted; a share a process takes stays short.
set(T52_SHARDS 6)
