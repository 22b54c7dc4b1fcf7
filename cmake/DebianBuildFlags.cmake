# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Debian's hardening, as dpkg-buildflags gives it: stack protector, fortified functions, read-only relocations
# bound at start-up (PIE is the compiler's default), and on amd64 control-flow protection. Its -g -O2 are left out: the build type sets debugging and
# optimisation. Run from the source root so that its file prefix map makes the sources' paths relative.
function(zorvane_debian_build_flags)
  find_program(ZORVANE_DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT ZORVANE_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "dpkg-buildflags (package dpkg-dev) is needed for Debian's hardening flags; "
                        "tools/install-deps.sh installs it, or configure with -DZORVANE_HARDENING=OFF")
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all "DEB_${kind}_MAINT_STRIP=-g -O2"
              ${ZORVANE_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # Debian 13 asks for control-flow protection on amd64, Debian 12 does not: one binary hardening on both.
    if(kind STREQUAL "CXXFLAGS" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$"
       AND NOT flags MATCHES "-fcf-protection")
      list(APPEND flags -fcf-protection)
    endif()
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
    list(JOIN flags " " shown)
    message(STATUS "Debian ${kind}: ${shown}")
  endforeach()
endfunction()
