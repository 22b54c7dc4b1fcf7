# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Read by cpack before it packs: the time stamp worked out when the build was configured, for every archive.
# A package without it would carry the time it was made, so none is made.
if(NOT CPACK_ZORVANE_SOURCE_DATE_EPOCH)
  message(FATAL_ERROR "No time stamp for the package: configure again with SOURCE_DATE_EPOCH set, from a git "
                      "checkout, or from a source archive with its .source-date-epoch")
endif()
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_ZORVANE_SOURCE_DATE_EPOCH}")
