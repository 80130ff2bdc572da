# SPDX-License-Identifier: GPL-3.0-or-later
# Optimised builds get the flags Debian builds its packages with: the hardening of
# dpkg-buildflags (hardening=+all) and its reproducible source paths. Sanitizer and fuzz
# builds keep their own instrumentation: fortified functions and ASan do not mix.
option(KORVEL_HARDENING "Harden optimised builds as Debian does" ON)

set(KORVEL_HARDENED OFF)
string(TOUPPER "${CMAKE_BUILD_TYPE}" korvel_build_type)
if(KORVEL_HARDENING AND NOT KORVEL_FUZZ
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"
   AND korvel_build_type MATCHES "^(RELEASE|RELWITHDEBINFO|MINSIZEREL)$"
   AND NOT "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}" MATCHES "-fsanitize")
  set(KORVEL_HARDENED ON)
  add_compile_definitions(_FORTIFY_SOURCE=2)
  add_compile_options(-Wdate-time -fstack-protector-strong -Wformat -Werror=format-security)
  # Bookworm's dpkg-buildflags leaves these two to the compiler's defaults; later dpkg adds
  # them where the target has them.
  include(CheckCXXCompilerFlag)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "KORVEL_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      add_compile_options(${flag})
    endif()
  endforeach()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  # No build directory in the binaries, so that two builds of one commit are the same;
  # the later, more specific map wins.
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endif()
