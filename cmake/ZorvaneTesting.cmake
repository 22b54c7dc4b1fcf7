# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

# zh_add_qtest(<name> SOURCES <files...> LIBS <targets...> [ENV <VAR=value...>] [CASES <function...>])
# A Qt Test executable run headless under CTest; tests/common/Design.h reads the design for it. With CASES, each
# test function runs in a process of its own (<name>_<function>), for cases that leave the process changed.
function(zh_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV;CASES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  # Started as the viewer starts (TestMain.h), with the system's fonts kept out.
  target_link_libraries(${name} PRIVATE Qt6::Test zh_font_isolation ${ARG_LIBS})
  # The design the window is checked against, shared with the end-to-end harness.
  target_compile_definitions(${name} PRIVATE ZH_DESIGN_FILE="${PROJECT_SOURCE_DIR}/tests/common/design.json")
  if(ARG_CASES)
    foreach(case IN LISTS ARG_CASES)
      add_test(NAME ${name}_${case} COMMAND ${name} ${case})
      set_tests_properties(${name}_${case} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENV}")
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENV}")
  endif()
endfunction()

# Every test, or a skip that says why. With ZORVANE_REQUIRE_ALL_TESTS (tools/run-tests.sh and
# tools/run-sanitized-tests.sh set it, and so CI), a missing prerequisite is a failure that names it: at configure
# time for what decides whether a test is built, in the test for what it looks for when it runs. Without it, a
# quick local run may skip such tests; CTest reports them as skipped, with the reason in their output, and
# tools/run-tests.sh ends with one line for each.
option(ZORVANE_REQUIRE_ALL_TESTS "Fail, rather than skip, a test whose prerequisites are missing" OFF)

# zh_missing(TESTS <name...> NEEDS <what>): tests that cannot be built or registered for want of <what> (with the
# Debian package that brings it). Required, zh_check_missing() fails the configure step listing every want at once;
# otherwise each test is registered as one that skips, saying what it lacks.
function(zh_missing)
  cmake_parse_arguments(ARG "" "NEEDS" "TESTS" ${ARGN})
  foreach(test IN LISTS ARG_TESTS)
    set_property(GLOBAL APPEND PROPERTY ZH_MISSING_PREREQUISITES "${test}: ${ARG_NEEDS}")
    if(NOT ZORVANE_REQUIRE_ALL_TESTS)
      add_test(NAME ${test} COMMAND sh -c "echo \"skipped, missing: $1\"; exit 77" sh "${ARG_NEEDS}")
      set_tests_properties(${test} PROPERTIES SKIP_RETURN_CODE 77 LABELS skipped)
    endif()
  endforeach()
endfunction()

# After every test folder: the configure step's verdict on what zh_missing() collected.
function(zh_check_missing)
  get_property(missing GLOBAL PROPERTY ZH_MISSING_PREREQUISITES)
  if(NOT missing)
    return()
  endif()
  list(JOIN missing "\n  " listed)
  if(ZORVANE_REQUIRE_ALL_TESTS)
    message(FATAL_ERROR "Every test is required (ZORVANE_REQUIRE_ALL_TESTS), and these lack what they need:\n"
                        "  ${listed}\n"
                        "tools/install-deps.sh installs all of it.")
  endif()
  message(STATUS "Tests that will report themselves skipped:\n  ${listed}")
endfunction()

# zh_may_skip(<test...>): tests that look for their prerequisites when they run and exit 77 without them. Required,
# they are told so (ZORVANE_REQUIRE_ALL_TESTS=1 in their environment) and fail instead, naming what is missing; and
# 77 is no skip to CTest then, should one still come. Called after the tests' own ENVIRONMENT is set.
function(zh_may_skip)
  foreach(test IN LISTS ARGN)
    if(ZORVANE_REQUIRE_ALL_TESTS)
      set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ZORVANE_REQUIRE_ALL_TESTS=1)
    else()
      set_tests_properties(${test} PROPERTIES SKIP_RETURN_CODE 77)
    endif()
  endforeach()
endfunction()

# zh_find_qpa(<var>): whether Qt's platform-event interface (qpa/qwindowsysteminterface.h, among Qt's private
# headers) is there, for the tests that play the platform's part.
set(ZH_QPA_NEED "Qt's private headers, qpa/qwindowsysteminterface.h (Debian: qt6-base-private-dev)")
function(zh_find_qpa var)
  set(found FALSE)
  if(TARGET Qt6::GuiPrivate)
    get_target_property(dirs Qt6::GuiPrivate INTERFACE_INCLUDE_DIRECTORIES)
    foreach(dir IN LISTS dirs)
      # Qt 6.8 wraps each folder in a generator expression ($<$<BOOL:...>:folder>); the folder is its last part.
      if(dir MATCHES "^\\$<.*:([^:<>]*)>$")
        set(dir "${CMAKE_MATCH_1}")
      endif()
      if(dir AND EXISTS ${dir}/qpa/qwindowsysteminterface.h)
        set(found TRUE)
      endif()
    endforeach()
  endif()
  set(${var} ${found} PARENT_SCOPE)
endfunction()
