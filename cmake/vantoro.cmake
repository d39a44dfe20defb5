# Small helpers shared by the build files of the subfolders.

# Pixel kernels are written branch-free so that the compiler vectorises them;
# portable flags only (the devices are ARM as well as x86).
function(vantoro_vectorize target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O3>)
endfunction()

# vantoro_runtime(TARGET...): targets that `make run` builds (the launcher, its
# skins and languages, the system programs, the plug-ins and the installed
# tools); tests and benchmarks are left to `make test` and `make bench`.
function(vantoro_runtime)
  set_property(GLOBAL APPEND PROPERTY VANTORO_RUNTIME_TARGETS ${ARGN})
endfunction()

# vantoro_tool(NAME src...): a command-line tool in build/bin.
function(vantoro_tool name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE vantoro_core)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VANTORO_TOOL_DIR})
endfunction()

# vantoro_system_program(NAME src...): a program of the application folder's
# system/ folder (role programs, the control panel).
function(vantoro_system_program name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE vantoro_core)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VANTORO_APP_DIR}/system)
  vantoro_runtime(${name})
endfunction()
