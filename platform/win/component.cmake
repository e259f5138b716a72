# The host window on SDL2 and the PNG writer on libpng, for everything that links the program.
find_package(PkgConfig REQUIRED)
pkg_check_modules(T52_SDL2 REQUIRED IMPORTED_TARGET sdl2)
find_package(PNG REQUIRED)
target_link_libraries(t52_common INTERFACE PkgConfig::T52_SDL2 PNG::PNG)
# The X11 display's error hooks of the host window (a lost display ends the machine in order);
# SDL2's development package brings the X11 one.
pkg_check_modules(T52_X11 REQUIRED IMPORTED_TARGET x11)
target_link_libraries(t52_common INTERFACE PkgConfig::T52_X11)
