# The host window on SDL2 and the PNG writer on libpng, for everything that links the program.
find_package(PkgConfig REQUIRED)
pkg_check_modules(T52_SDL2 REQUIRED IMPORTED_TARGET sdl2)
find_package(PNG REQUIRED)
target_link_libraries(t52_common INTERFACE PkgConfig::T52_SDL2 PNG::PNG)
