# Fallback for the golden pictures when the test runs outside CTest.
target_compile_definitions(${tgt} PRIVATE T52_SOURCE_FALLBACK="${CMAKE_SOURCE_DIR}")
# The host window on a real X server: Xvfb with a 24-bit screen, the window's picture taken
# from the server with ImageMagick.
find_program(T52_XVFB_RUN xvfb-run)
if(T52_XVFB_RUN)
  # The tests wait for the X server's own time up to their deadlines. On a loaded machine the
  # graphics library's connection to Xvfb has been seen to fail now and then as a window reopens
  # (it then falls back from its X11 driver and the window has no X11 id): the run is tried once
  # more on a fresh server before it counts as failed; both runs' output is kept.
  set(run_on_xvfb ${T52_XVFB_RUN} -a -s "-screen 0 640x480x24" $<TARGET_FILE:${tgt}>
      "--gtest_filter=HostWindowOnDisplay.*:AdapterOnDisplayTest.*:AdapterCorruptStore*:ButtonDemoOnDisplay.*")
  list(JOIN run_on_xvfb "' '" run_on_xvfb_text)
  add_test(NAME HostWindowOnXvfb
           COMMAND sh -c "'${run_on_xvfb_text}' || '${run_on_xvfb_text}'")
  set_tests_properties(HostWindowOnXvfb PROPERTIES
    LABELS "${name};x11" TIMEOUT 120 RUN_SERIAL TRUE
    # The display libraries keep allocations to the end of the process (see tests/tests.cmake).
    ENVIRONMENT "T52_SOURCE_DIR=${CMAKE_SOURCE_DIR};T52_BUILD_DIR=${CMAKE_BINARY_DIR};T52_HEADLESS=0;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endif()
