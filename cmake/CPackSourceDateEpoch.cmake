# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Read by cpack before it packs: the time stamp worked out when the build was configured, for every archive.
if(CPACK_ZORVANE_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_ZORVANE_SOURCE_DATE_EPOCH}")
endif()
