# Warnings, and the hardening Debian gives its programs, on one interface target that every
# target of the project links (build_flags), each flag only where the toolchain takes it: MSVC
# has its own warning options, neither the Windows nor the Apple linker knows GNU's -z, and the
# web build runs in a browser's sandbox, where the hardening means nothing. Warnings become
# errors with CMAKE_COMPILE_WARNING_AS_ERROR (the presets set it when CI is set).
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

add_library(build_flags INTERFACE)

if(MSVC)
  target_compile_options(build_flags INTERFACE /W4 /permissive-)
else()
  target_compile_options(build_flags INTERFACE -Wall -Wextra -Wpedantic)
  # No build folder in what is built (a file name in an assertion, debug information, a source
  # map): the same sources give the same bytes wherever they are checked out.
  target_compile_options(build_flags INTERFACE -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                                               -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
endif()

if(BSPLINE_SANITIZE)
  target_compile_options(build_flags INTERFACE -fsanitize=address,undefined
                                               -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(build_flags INTERFACE -fsanitize=address,undefined)
endif()

if(EMSCRIPTEN)
  return()
endif()

# Position-independent executable.
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Stack protector. MinGW keeps its canary check in a library that only the flag at link time
# brings in.
check_cxx_compiler_flag(-fstack-protector-strong have_stack_protector)
if(have_stack_protector)
  target_compile_options(build_flags INTERFACE -fstack-protector-strong)
  if(MINGW)
    target_link_options(build_flags INTERFACE -fstack-protector-strong)
  endif()
endif()

# Full RELRO: relocations read-only after immediate binding (GNU linkers).
check_linker_flag(CXX "LINKER:-z,relro,-z,now" have_relro)
if(have_relro)
  target_link_options(build_flags INTERFACE LINKER:-z,relro,-z,now)
endif()

# glibc's checked libc calls. They need optimisation, and would hide calls from
# AddressSanitizer.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT BSPLINE_SANITIZE)
  target_compile_definitions(build_flags INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()

# On Windows the C and C++ runtimes go into the executable, so that the only DLL beside it is
# freeglut's.
# No link time in the executable's header either.
if(MINGW)
  target_link_options(build_flags INTERFACE -static LINKER:--no-insert-timestamp)
endif()
