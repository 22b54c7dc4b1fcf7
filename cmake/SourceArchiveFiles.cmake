# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack over the staged files of the source archive, before it packs them: adds what the tree alone does not
# say (the time stamp a build from the archive takes, and which Qt the Windows executable was built from), and gives
# every file that time stamp. Other packages go by untouched.
if(NOT CPACK_PACKAGE_FILE_NAME STREQUAL CPACK_SOURCE_PACKAGE_FILE_NAME)
  return()
endif()
set(root "${CPACK_TEMPORARY_DIRECTORY}")
file(WRITE "${root}/.source-date-epoch" "${CPACK_ZORVANE_SOURCE_DATE_EPOCH}\n")

if(CPACK_ZORVANE_QT_SOURCE)
  set(qt "The Qt it was built with was compiled by tools/windows/build-qt.sh from Debian's qt6-base source
package, version ${CPACK_ZORVANE_QT_SOURCE},")
else()
  set(qt "This archive comes from a build whose Qt kept no record of its source; tools/windows/build-qt.sh builds
Qt for Windows from Debian's qt6-base source, keeps a record of it,")
endif()
file(WRITE "${root}/WINDOWS.txt" "\
zorvane-help ${CPACK_ZORVANE_VERSION}: the Windows executable and the Qt inside it

zorvane-help.exe links Qt statically. ${qt}
with the configure options listed in that script. Its source travels beside the release zip as
zorvane-help-${CPACK_ZORVANE_VERSION}-windows-qt-source.tar: that Debian source package (dpkg-source -x unpacks it into
the tree build-qt.sh builds) and the record of the configuration. Qt is under the GNU LGPL version 3: you may
rebuild the executable from this archive against a Qt you changed, and run that instead.

On Debian 12, in the folder this archive unpacks into:

  tools/install-deps.sh --windows    # MinGW-w64, Ninja, CMake, Wine (asks for sudo when a package is missing)
  tools/windows/build-qt.sh          # Qt for Windows from Debian's qt6-base source, into ~/.cache/zorvane-help
  tools/windows/build.sh             # build-windows/zorvane-help.exe and the release archive beside it

To use a changed Qt: either edit tools/windows/build-qt.sh to change the source after it is unpacked
(dpkg-source -x) or its options, and run the two scripts again; or build your Qt for Windows yourself with the
same options, install it into a folder, put the source package you built it from into that folder's source/
(its .dsc and tarballs, which the notices are read from), and run

  ZORVANE_WINDOWS_QT=/that/folder tools/windows/build.sh

The build takes every time stamp from .source-date-epoch (${CPACK_ZORVANE_SOURCE_DATE_EPOCH}), so the same archive and the same Qt give
the same executable, byte for byte.
")

# What CPack adds carries its licence data beside it, as reuse reads it.
foreach(added .source-date-epoch WINDOWS.txt)
  file(WRITE "${root}/${added}.license" "SPDX-FileCopyrightText: 2026 The Zorvane help authors
SPDX-License-Identifier: GPL-3.0-or-later
")
endforeach()

# One time stamp on every file, whenever and wherever the tree was checked out.
execute_process(COMMAND find "${root}" -exec touch -h -d "@${CPACK_ZORVANE_SOURCE_DATE_EPOCH}" {} +
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "Could not set the time stamps of the staged source files in ${root}")
endif()
