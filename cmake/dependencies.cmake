# The platform libraries, found through pkg-config, gathered into one interface
# target that the core library links.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
pkg_check_modules(RSVG IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(PIXMAN IMPORTED_TARGET pixman-1)

add_library(vantoro_platform_deps INTERFACE)
target_link_libraries(vantoro_platform_deps INTERFACE
  PkgConfig::SDL2 PkgConfig::FREETYPE PkgConfig::FONTCONFIG PkgConfig::SQLITE3
  PkgConfig::ICU PkgConfig::PNG PkgConfig::X11 PkgConfig::GIO PkgConfig::WAYLAND_CLIENT Threads::Threads ${CMAKE_DL_LIBS} rt)
if(RSVG_FOUND)
  # Headers only: the library is loaded when the first SVG icon is drawn.
  target_include_directories(vantoro_platform_deps INTERFACE ${RSVG_INCLUDE_DIRS})
  target_compile_definitions(vantoro_platform_deps INTERFACE VANTORO_HAVE_RSVG=1)
endif()

find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
