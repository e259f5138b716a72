# The host window on a real X server: Xvfb with a 24-bit screen, the window's picture taken
# from the server with ImageMagick.
find_program(T52_XVFB_RUN xvfb-run)
# The tests wait for the X server's own time up to their deadlines.
t52_x11_test(HostWindowOnXvfb LABEL ${name} TIMEOUT 120 SCREEN 640x480
  COMMAND $<TARGET_FILE:${tgt}>
          "--gtest_filter=HostWindowOnDisplay.*:AdapterOnDisplayTest.*:AdapterCorruptStore*:ButtonDemoOnDisplay.*")
# The host window's display tests speak to the X server themselves: the X library's names (None,
# Status, Window ...) stay out of the other tests' unity batch.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/CPegWinScreen16BitTest.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The corrupt-store cases open the host window on the display like the adapter's display tests.
set(T52_APART_TESTS "AdapterCorruptStore*")
