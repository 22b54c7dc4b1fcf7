# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package's own files and settings, included by the folder that builds the viewer, before CPack: the
# copyright file made from what the viewer links, a changelog of this version, the manual page, the binary
# stripped, and every time stamp the source's, so that one commit gives the same .deb.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/SourceDateEpoch.cmake)

set(ZORVANE_COPYRIGHT "2026 The Zorvane help authors")
set(zh_maintainer "The Zorvane help authors <${ZORVANE_CONTACT_ADDRESS}>")
zorvane_source_date_epoch(zh_epoch)
set(zh_doc ${CMAKE_CURRENT_BINARY_DIR}/debian)
file(MAKE_DIRECTORY ${zh_doc})

# The package is native (its version has no Debian revision), so its changelog is changelog.gz; gzip -n keeps
# the name and time out of the header.
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
if(zh_epoch)
  set(ENV{SOURCE_DATE_EPOCH} ${zh_epoch})
else()
  set(ENV{SOURCE_DATE_EPOCH} 0) # no package is made from such a build
endif()
string(TIMESTAMP zh_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
file(CONFIGURE OUTPUT ${zh_doc}/changelog CONTENT "zorvane-help (${PROJECT_VERSION}) unstable; urgency=medium

  * Release ${PROJECT_VERSION} of the Zorvane help viewer.

 -- ${zh_maintainer}  ${zh_changelog_date}
")

find_program(ZORVANE_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${zh_doc}/changelog.gz
  COMMAND ${ZORVANE_GZIP} -9n -c ${zh_doc}/changelog > ${zh_doc}/changelog.gz
  DEPENDS ${zh_doc}/changelog VERBATIM)
set(zh_manual ${PROJECT_SOURCE_DIR}/resources/platform/linux/zorvane-help.1)
add_custom_command(
  OUTPUT ${zh_doc}/zorvane-help.1.gz
  COMMAND ${ZORVANE_GZIP} -9n -c ${zh_manual} > ${zh_doc}/zorvane-help.1.gz
  DEPENDS ${zh_manual} VERBATIM)
# What the package holds, and each part's notice: made again whenever the viewer is linked or a notice changes.
file(GLOB zh_font_notices CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/fonts/COPYING.*)
set(zh_make_copyright ${PROJECT_SOURCE_DIR}/tools/debian/make-copyright.py)
add_custom_command(
  OUTPUT ${zh_doc}/copyright
  COMMAND /usr/bin/python3 ${zh_make_copyright} ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR} ${ZORVANE_COPYRIGHT}
          ${zh_maintainer} zorvane-help-${PROJECT_VERSION}-source.tar.xz ${zh_doc}/copyright
  DEPENDS zorvane-help ${zh_make_copyright} ${zh_font_notices} ${PROJECT_SOURCE_DIR}/.reuse/dep5 VERBATIM)
add_custom_target(zorvane-help-debian-docs ALL
                  DEPENDS ${zh_doc}/changelog.gz ${zh_doc}/zorvane-help.1.gz ${zh_doc}/copyright)

# Stripped as Debian's own tools strip: the compilers' identification goes with the symbols.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:zorvane-help>\"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()")
install(FILES ${zh_doc}/copyright ${zh_doc}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${zh_doc}/zorvane-help.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${zh_maintainer}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The help window of Zorvane, the Quran program that searches the Quran text and
copies words and verses into Word documents. For Zorvane's users: four pages of
Arabic help, right to left on an illuminated page frame, explain how searching
matches words, how to send a Word file together with the page fonts it uses,
how to copy verses into Word, and how to reach the maker.

It is opened from the Zorvane Help entry of the desktop's menu, or by running
zorvane-help; it takes no arguments, reads no files or settings and writes
nothing. Screen readers such as Orca read its tabs and texts over AT-SPI.")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZORVANE_HOMEPAGE}")
# The same modes whatever the packer's umask: the folders CPack makes (the install steps' are set at the top), and
# the ar members.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
set(CPACK_ZORVANE_FIX_DEB_MODES ${PROJECT_SOURCE_DIR}/tools/debian/fix-deb-modes.py)
list(APPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebPackageModes.cmake)
set(CPACK_STRIP_FILES ON)
# CPack takes every time stamp in the package (files, archive members) from SOURCE_DATE_EPOCH; this hands it
# the one worked out here.
set(CPACK_ZORVANE_SOURCE_DATE_EPOCH ${zh_epoch})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackSourceDateEpoch.cmake)
