# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DSOURCE=<tree> -DWORK=<scratch folder> -P graph-and-check.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -DZORVANE_BUILD_TESTS=OFF --graphviz=${WORK}/rooms.dot
                OUTPUT_QUIET RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring ${SOURCE} for its graph failed")
endif()
execute_process(COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/test_rooms.py ${SOURCE} ${WORK}/rooms.dot
                RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the rooms' includes or links are out of order")
endif()
