# Client code of the Wayland protocols kept in src/platform/linux/wayland/protocols,
# generated with wayland-scanner at build time and compiled into the platform library.
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT WAYLAND_SCANNER)
  find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
endif()

set(VANTORO_WAYLAND_GENERATED ${CMAKE_BINARY_DIR}/generated/wayland)
file(MAKE_DIRECTORY ${VANTORO_WAYLAND_GENERATED})
file(GLOB VANTORO_WAYLAND_PROTOCOLS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/linux/wayland/protocols/*.xml)
foreach(xml ${VANTORO_WAYLAND_PROTOCOLS})
  get_filename_component(stem ${xml} NAME_WE)
  set(header ${VANTORO_WAYLAND_GENERATED}/${stem}-client-protocol.h)
  set(code ${VANTORO_WAYLAND_GENERATED}/${stem}-protocol.c)
  add_custom_command(OUTPUT ${header} ${code}
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header}
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code}
    DEPENDS ${xml}
    COMMENT "Generating the Wayland client code of ${stem}")
  target_sources(vantoro_platform PRIVATE ${header} ${code})
endforeach()
# Only the Wayland code sees the generated headers (the other sources keep
# their compile lines, and so their cached objects).
file(GLOB VANTORO_WAYLAND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/linux/wayland/*.cpp)
set_property(SOURCE ${VANTORO_WAYLAND_SOURCES} APPEND PROPERTY INCLUDE_DIRECTORIES ${VANTORO_WAYLAND_GENERATED})
