# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Windows metadata (main icon, manifest, version information) and Linux desktop integration (desktop entry, theme
# icons) for the help viewer executable. The icons come from the picture generator (tools/pictures).
include_guard(GLOBAL)

# Functions find their files in resources/platform/, whichever folder includes this one first.
cmake_path(SET ZORVANE_PLATFORM_DIR NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../resources/platform")
set(ZORVANE_PLATFORM_DIR ${ZORVANE_PLATFORM_DIR} CACHE INTERNAL "")

# Writes the Windows resource script for this project's version into the current build folder; sets out_var to its path.
function(zorvane_configure_windows_rc out_var)
    set(ZORVANE_RC_ICON ${ZORVANE_PLATFORM_DIR}/windows/zorvane-help.ico)
    set(ZORVANE_RC_MANIFEST ${ZORVANE_PLATFORM_DIR}/windows/zorvane-help.manifest)
    set(parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
    set(numbers "")
    foreach(part IN LISTS parts)
        if(part STREQUAL "")
            set(part 0)
        endif()
        list(APPEND numbers ${part})
    endforeach()
    list(JOIN numbers "." ZORVANE_RC_VERSION)
    list(JOIN numbers "," ZORVANE_RC_VERSION_COMMAS)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/zorvane-help.rc)
    configure_file(${ZORVANE_PLATFORM_DIR}/windows/zorvane-help.rc.in ${rc} @ONLY)
    # The resource compiler reads these through the script; without this a changed manifest or icon is not built in.
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${ZORVANE_RC_ICON};${ZORVANE_RC_MANIFEST}")
    set(${out_var} ${rc} PARENT_SCOPE)
endfunction()

# Writes the desktop entry that starts target into the current build folder; sets out_var to its path.
function(zorvane_generate_desktop_entry target out_var)
    set(ZORVANE_DESKTOP_EXEC "$<TARGET_FILE_NAME:${target}>")
    set(configured ${CMAKE_CURRENT_BINARY_DIR}/zorvane-help.desktop.in)
    configure_file(${ZORVANE_PLATFORM_DIR}/linux/zorvane-help.desktop.in ${configured} @ONLY)
    set(entry ${CMAKE_CURRENT_BINARY_DIR}/zorvane-help.desktop)
    file(GENERATE OUTPUT ${entry} INPUT ${configured})
    set(${out_var} ${entry} PARENT_SCOPE)
endfunction()

# On Windows, links the executable target as one file that needs nothing beside it; elsewhere does nothing.
function(zorvane_link_standalone target)
    if(NOT WIN32)
        return()
    endif()
    if(MINGW)
        # The C++ runtime and threads linked in, what is never reached dropped, symbols stripped. The link map
        # says what went in, for the notices (tools/windows/notices.py).
        set(map "$<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.map")
        target_link_options(${target} PRIVATE -static -Wl,--gc-sections -Wl,--strip-all "LINKER:-Map=${map}")
        # The linker writes the map's headings in the builder's language; the notices read them in English.
        set_property(TARGET ${target} PROPERTY RULE_LAUNCH_LINK "env LC_ALL=C")
    endif()
    # Qt links every platform plugin it has into a static build; the desktop's own is the one needed.
    if(COMMAND qt_import_plugins AND TARGET Qt6::QWindowsIntegrationPlugin)
        qt_import_plugins(${target} INCLUDE Qt6::QWindowsIntegrationPlugin EXCLUDE_BY_TYPE platforms styles)
    endif()
endfunction()

# Gives the executable target its platform files: compiled-in resources on Windows, installed files on Linux.
function(zorvane_add_platform_files target)
    if(WIN32)
        zorvane_configure_windows_rc(rc)
        target_sources(${target} PRIVATE ${rc})
        if(MSVC)
            # The resource script already carries the manifest; the linker's own would clash with it.
            target_link_options(${target} PRIVATE /MANIFEST:NO)
        endif()
        zorvane_link_standalone(${target})
        if(MINGW)
            # What tools/windows/release.py needs to know of this build to make the release archive.
            include(${PROJECT_SOURCE_DIR}/cmake/SourceDateEpoch.cmake)
            zorvane_source_date_epoch(epoch)
            if(NOT epoch)
                message(FATAL_ERROR "The Windows build makes the release archive, which needs a time stamp: set "
                                    "SOURCE_DATE_EPOCH or build from a git checkout or a source archive")
            endif()
            file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/zorvane-release.json CONTENT "{
      \"version\": \"${PROJECT_VERSION}\",
      \"source_date_epoch\": ${epoch},
      \"source_dir\": \"${PROJECT_SOURCE_DIR}\",
      \"qt_prefix\": \"${QT6_INSTALL_PREFIX}\",
      \"exe\": \"$<TARGET_FILE:${target}>\",
      \"map\": \"$<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.map\"
    }
    ")
        endif()
    elseif(UNIX AND NOT APPLE)
        include(GNUInstallDirs)
        zorvane_generate_desktop_entry(${target} entry)
        install(FILES ${entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
        install(DIRECTORY ${ZORVANE_PLATFORM_DIR}/linux/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
    endif()
endfunction()
