# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The one time stamp every packaged file carries, so that one commit always gives the same bytes:
# SOURCE_DATE_EPOCH when the caller sets it, else the time of the commit being built, else the time a source
# archive recorded when it was made (its file .source-date-epoch); empty, with a warning, when there is none.
function(zorvane_source_date_epoch out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()
  find_package(Git QUIET)
  if(Git_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
    execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND epoch MATCHES "^[0-9]+$")
      set(${out} "${epoch}" PARENT_SCOPE)
      return()
    endif()
  endif()
  if(EXISTS "${PROJECT_SOURCE_DIR}/.source-date-epoch")
    file(STRINGS "${PROJECT_SOURCE_DIR}/.source-date-epoch" epoch LIMIT_COUNT 1 REGEX "^[0-9]+$")
    if(epoch)
      set(${out} "${epoch}" PARENT_SCOPE)
      return()
    endif()
  endif()
  # A plain copy of the tree still builds and tests; only packing refuses (cmake/CPackSourceDateEpoch.cmake).
  get_property(warned GLOBAL PROPERTY ZORVANE_NO_EPOCH_WARNED)
  if(NOT warned)
    set_property(GLOBAL PROPERTY ZORVANE_NO_EPOCH_WARNED TRUE)
    message(WARNING "No time stamp for the packages (no SOURCE_DATE_EPOCH, no git checkout, no .source-date-epoch): "
                    "the viewer builds and its tests run, but making a package or release archive will refuse")
  endif()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Qt's rcc writes each resource's file time into the executable: the checkout's time, unless SOURCE_DATE_EPOCH says
# otherwise. Every rcc run of this build goes through a wrapper that sets it to this build's time stamp; a new time
# stamp rewrites the wrapper, which the resource steps depend on, so they run again.
function(zorvane_rcc_source_date_epoch)
  if(NOT TARGET Qt6::rcc)
    return()
  endif()
  zorvane_source_date_epoch(epoch)
  if(epoch STREQUAL "")
    return() # a plain copy of the tree: rcc keeps the files' own times
  endif()
  get_target_property(configs Qt6::rcc IMPORTED_CONFIGURATIONS)
  get_target_property(rcc Qt6::rcc LOCATION)
  if(NOT rcc OR rcc MATCHES "rcc-source-date-epoch")
    return()
  endif()
  set(wrapper ${PROJECT_BINARY_DIR}/rcc-source-date-epoch)
  file(CONFIGURE OUTPUT ${wrapper}.in CONTENT "#!/bin/sh\nSOURCE_DATE_EPOCH=${epoch} exec '${rcc}' \"$@\"\n")
  file(COPY_FILE ${wrapper}.in ${wrapper} ONLY_IF_DIFFERENT)
  file(CHMOD ${wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                     WORLD_EXECUTE)
  set_property(TARGET Qt6::rcc PROPERTY IMPORTED_LOCATION ${wrapper})
  foreach(config IN LISTS configs)
    set_property(TARGET Qt6::rcc PROPERTY IMPORTED_LOCATION_${config} ${wrapper})
  endforeach()
endfunction()
