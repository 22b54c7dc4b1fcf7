# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack after it has made the .deb: the ar members' modes fixed, whatever the packer's umask.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "[.]deb$")
    execute_process(COMMAND /usr/bin/python3 ${CPACK_ZORVANE_FIX_DEB_MODES} ${package} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "Could not fix the member modes of ${package}")
    endif()
  endif()
endforeach()
