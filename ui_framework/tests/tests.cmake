# The host window on a real X server: Xvfb with a 24-bit screen, the window's picture taken
# from the server with ImageMagick.
find_program(T52_XVFB_RUN xvfb-run)
if(T52_XVFB_RUN)
  # The tests wait for the X server's own time up to their deadlines. Xvfb starts afresh when its
  # last client goes (a reset): the server is told not to, as a window that opens while it resets
  # finds no display.
  add_test(NAME HostWindowOnXvfb
           COMMAND ${T52_XVFB_RUN} -a -s "-screen 0 640x480x24 -noreset" $<TARGET_FILE:${tgt}>
                   "--gtest_filter=HostWindowOnDisplay.*:AdapterOnDisplayTest.*:AdapterCorruptStore*:ButtonDemoOnDisplay.*")
  set_tests_properties(HostWindowOnXvfb PROPERTIES
    TIMEOUT 120
    # The display libraries keep allocations to the end of the process (see tests/tests.cmake).
    ENVIRONMENT "T52_SOURCE_DIR=${CMAKE_SOURCE_DIR};T52_BUILD_DIR=${CMAKE_BINARY_DIR};T52_HEADLESS=0;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  t52_x11_entry(HostWindowOnXvfb ${name})
endif()
# The host window's display tests speak to the X server themselves: the X library's names (None,
# Status, Window ...) stay out of the other tests' unity batch.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/CPegWinScreen16BitTest.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The corrupt-store cases open the host window on the display like the adapter's display tests.
set(T52_APART_TESTS "AdapterCorruptStore*")
