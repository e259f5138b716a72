# The picture tests read the archive the build draws into the data folder, and run the drawing
# tool again beside it; the window's tests boot the machine on a copy of that folder.
if(TARGET ui_archives)
  add_dependencies(${tgt} ui_archives)
endif()
if(TARGET appdata)
  add_dependencies(${tgt} appdata)
endif()
# Only the window's tests start threads (the booted machine's).
set(T52_THREAD_TESTS "ServiceWindow*:ServicePage*")
# Suites whose cases share one boot of the machine.
set(T52_SHARED_BOOT_SUITES ServiceWindowCensus
  ServicePages/ServicePageAdjustmentsClicks
  ServicePages/ServicePageDisplayClicks
  ServicePages/ServicePageEmbroideryJog
  ServicePages/ServicePageEmbroideryScripts
  ServicePages/ServicePageEmbroideryTiles
  ServicePages/ServicePageSensorsBarrier
)

# The sanitizer builds' shares: every service page booted; a share a process takes stays short.
set(T52_SHARDS 8)
