# The entries on a virtual X server take the "x11" lock: one at a time (each starts a server of its
# own, and xvfb-run's choice of a free display number is not safe against another's), beside the
# other tests. Their COST, above every measured one, starts the first of them first and each next
# one as soon as the lock is free: one after the other they take longer than most programs' shares.
# They are inside the data folder's check like every test (which also puts them at the level of
# the other tests in CTest's order: without, they would start after all of those had started).
# Closing the host window on a real X server ends the machine in order.
find_program(T52_XVFB_RUN xvfb-run)
if(TARGET t52sim)
  t52_x11_test(WindowCloseEndsTheMachine LABEL system TIMEOUT 120
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/x11/window_close_ends_the_machine.sh ${CMAKE_BINARY_DIR})
  # The simulator panel on a real X server: the whole program clicked with xdotool, and the
  # booted road of the panel's test on the SDL window instead of the headless one.
  t52_x11_test(SimulatorPanelOnXvfb LABEL system TIMEOUT 180
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/x11/simulator_panel.sh ${CMAKE_BINARY_DIR})
  t52_x11_test(SimulatorPanelRoadOnXvfb LABEL system TIMEOUT 300
    COMMAND $<TARGET_FILE:${tgt}> --gtest_filter=SimulatorPanelRoad.*)
endif()

# The system-mode window of the machine booted in the test's process, on its real host window
# on an X server: pictures by ImageMagick, clicks by xdotool.
t52_x11_test(SystemModeWindowOnXvfb LABEL system TIMEOUT 180 REGISTRY system-mode-x11.registry
  COMMAND $<TARGET_FILE:${tgt}> "--gtest_filter=SystemModeOnDisplay.*")

# The sewing screen of the machine booted in the test's process, on its real host window on an X
# server: a stitch touched by xdotool, drawn; the tension page opened and closed.
t52_x11_test(SewingScreenOnXvfb LABEL system TIMEOUT 180 REGISTRY sewing-screen-x11.registry
  COMMAND $<TARGET_FILE:${tgt}> "--gtest_filter=SewingScreenOnDisplay.*")

# The service screen of the machine booted in the test's process, on its real host window on an
# X server: a page of every group reached by touch and left with OK, page 5a's tile running the
# shipped stepper test, and page 3c's Signal field following its light barrier.
t52_x11_test(ServiceScreenOnXvfb LABEL system TIMEOUT 180 REGISTRY service-screen-x11.registry
  COMMAND $<TARGET_FILE:${tgt}> "--gtest_filter=ServiceScreenOnDisplay.*")

# The setup screen of the machine booted in the test's process, on its real host window on an X
# server: the menu opens the touch calibration page and its ESC returns; the menu's ESC leaves
# Setup; the sewing settings page's clicks change the speed limit and its OK saves; the machine
# page's arrows lead to the trace log, which its button writes to the card.
t52_x11_test(SetupScreenOnXvfb LABEL system TIMEOUT 180 REGISTRY setup-screen-x11.registry
  COMMAND $<TARGET_FILE:${tgt}> "--gtest_filter=SetupScreenOnDisplay.*")

# The reset page of the setup screen on the machine's real host window on an X server: a saved
# sewing setting reset to its factory value by clicks.
t52_x11_test(SetupResetOnXvfb LABEL system TIMEOUT 180 REGISTRY setup-reset-x11.registry
  COMMAND $<TARGET_FILE:${tgt}> "--gtest_filter=SetupResetOnDisplay.*")

# The display settings page of the setup screen on the machine's real host window on an X
# server: the sewing light switched off and the settings saved by clicks.
t52_x11_test(SetupDisplayOnXvfb LABEL system TIMEOUT 180 REGISTRY setup-display-x11.registry
  COMMAND $<TARGET_FILE:${tgt}> "--gtest_filter=SetupDisplayOnDisplay.*")

# Service entered by the Control key held while the machine boots, on its real host window on an
# X server, and the pages that answer on the simulated machine: the buttonhole calibration, the
# optical foot page following the panel's foot buttons, the console's light barrier.
t52_x11_test(ServiceByKeyOnXvfb LABEL system TIMEOUT 300 REGISTRY service-by-key-x11.registry
  COMMAND $<TARGET_FILE:${tgt}> "--gtest_filter=ServiceByKeyOnDisplay.*")

# A machine that has not sewn, booted into Service by the Control key on an X server: the foot's
# height on pages 3a and 3b, the host's memory in the machine information.
if(T52_XVFB_RUN)
  add_test(NAME ServiceFreshBootOnXvfb
           COMMAND ${T52_XVFB_RUN} -a -s "-screen 0 1280x800x24 -noreset" $<TARGET_FILE:${tgt}>
                   "--gtest_filter=ServiceFreshBootOnDisplay.*")
  set_tests_properties(ServiceFreshBootOnXvfb PROPERTIES TIMEOUT 300
    ENVIRONMENT "T52_SOURCE_DIR=${CMAKE_SOURCE_DIR};T52_BUILD_DIR=${CMAKE_BINARY_DIR};T52_HEADLESS=0;T52_REGISTRY=${CMAKE_CURRENT_BINARY_DIR}/service-fresh-boot-x11.registry;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  t52_x11_entry(ServiceFreshBootOnXvfb system)
endif()

# The whole program on a real X server: any size of its window, and its end with a dialog open.
if(TARGET t52sim)
  t52_x11_test(MachineWindowOnXvfb LABEL system TIMEOUT 300 REGISTRY machine-window-x11.registry
    COMMAND $<TARGET_FILE:${tgt}>
            "--gtest_filter=MachineWindowOnDisplay.*:HostWindowRoadOnDisplay.*:-MachineWindowOnDisplay.ALostDisplayEndsTheMachineInOrder")
  # The display cut off while the window shows a picture: the X library meets the lost connection
  # inside the picture's sync and, as it lets the call return instead of ending the process,
  # unlocks a display lock it has already taken down. The thread checker is told so for this
  # entry alone; the machine makes no further call on the display and ends in order.
  t52_x11_test(MachineWindowLostDisplayOnXvfb LABEL system TIMEOUT 120
    REGISTRY machine-window-lost-x11.registry TSAN_SUPPRESS "mutex:XSync"
    COMMAND $<TARGET_FILE:${tgt}> "--gtest_filter=MachineWindowOnDisplay.ALostDisplayEndsTheMachineInOrder")
endif()

# The sewing of the shipped stitch patterns uses the plot tool's sewing and drawing, and runs
# the tool itself.
if(TARGET t52stitchplot)
  target_sources(${tgt} PRIVATE ${CMAKE_SOURCE_DIR}/tools/stitches/StitchPlot.cpp)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/tools/stitches/StitchPlot.cpp
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  add_dependencies(${tgt} t52stitchplot)
endif()

# The wireless receiver reconnects to the loopback port the machine picked while the machine
# listens there again: nobody else may take or probe the port meanwhile.
set(T52_SERIAL_TESTS "WirelessFootControlRoad.*")

# The sanitizer builds' shares: the booted machine's roads, most of them booting it, some several
# times; a share a process takes stays short.
set(T52_SHARDS 16)
