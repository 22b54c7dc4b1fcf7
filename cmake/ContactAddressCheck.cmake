# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

# zorvane_check_contact_address(<target> <address> <checker>)
# Runs the executable target <checker> on <address> before <target> is built, and again whenever the address
# changes; a refusal (an address too wide for the contact page) stops the build there, with the checker's message.
function(zorvane_check_contact_address target address checker)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-contact-address)
  # Rewritten only when the address changes, so that only a change runs the check again.
  set(old "")
  if(EXISTS ${dir}/address.txt)
    file(READ ${dir}/address.txt old)
  endif()
  if(NOT old STREQUAL address)
    file(WRITE ${dir}/address.txt "${address}")
  endif()

  set(run ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${checker}>)
  if(ZORVANE_SANITIZE)
    # A sanitized checker would report Qt's and fontconfig's process-lifetime allocations as leaks.
    set(run ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${run})
  endif()
  add_custom_command(OUTPUT ${dir}/checked
    COMMAND ${run} "${address}"
    COMMAND ${CMAKE_COMMAND} -E touch ${dir}/checked
    DEPENDS $<TARGET_FILE:${checker}> ${dir}/address.txt
    COMMENT "Checking that the contact address fits the contact page"
    VERBATIM)
  add_custom_target(${target}-contact-address DEPENDS ${dir}/checked)
  add_dependencies(${target} ${target}-contact-address)
endfunction()
