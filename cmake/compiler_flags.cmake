# Warnings, and the hardening Debian gives its programs, each only where the toolchain takes
# it: MSVC has its own warning options, and neither the Windows nor the Apple linker knows
# GNU's -z.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

if(MSVC)
  add_compile_options(/W4 /permissive-)
  if(BSPLINE_WERROR)
    add_compile_options(/WX)
  endif()
else()
  add_compile_options(-Wall -Wextra -Wpedantic)
  if(BSPLINE_WERROR)
    add_compile_options(-Werror)
  endif()
endif()

# The page build runs in a browser's sandbox, where none of what follows applies.
if(EMSCRIPTEN)
  return()
endif()

# Position-independent executable.
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Position-independent static libraries are compiled as if for a shared library, where any
# function may be replaced at load time, which keeps the compiler from inlining the sampler's
# basis into its segment evaluation (a third slower per vertex). These libraries only ever go
# into executables, where nothing is replaced.
check_cxx_compiler_flag(-fno-semantic-interposition have_no_semantic_interposition)
if(have_no_semantic_interposition)
  add_compile_options(-fno-semantic-interposition)
endif()

# Stack protector. MinGW keeps its canary check in a library that only the flag at link time
# brings in.
check_cxx_compiler_flag(-fstack-protector-strong have_stack_protector)
if(have_stack_protector)
  add_compile_options(-fstack-protector-strong)
  if(MINGW)
    add_link_options(-fstack-protector-strong)
  endif()
endif()

# Full RELRO: relocations read-only after immediate binding (GNU linkers).
check_linker_flag(CXX "LINKER:-z,relro,-z,now" have_relro)
if(have_relro)
  add_link_options(LINKER:-z,relro,-z,now)
endif()

# glibc's checked libc calls. They need optimisation, and would hide calls from
# AddressSanitizer.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT BSPLINE_SANITIZE)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()

# On Windows the C and C++ runtimes go into the executable, so that the only DLL beside it is
# freeglut's.
if(MINGW)
  add_link_options(-static)
endif()

if(BSPLINE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
