# zh_add_qtest(<name> SOURCES <files...> LIBS <targets...> [ENV <VAR=value...>])
# A Qt Test executable run headless under CTest; tests/common/Design.h reads the design for it.
function(zh_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  # Started as the viewer starts (TestMain.h), with the system's fonts kept out.
  target_link_libraries(${name} PRIVATE Qt6::Test zh_font_isolation ${ARG_LIBS})
  # The design the window is checked against, shared with the end-to-end harness.
  target_compile_definitions(${name} PRIVATE ZH_DESIGN_FILE="${PROJECT_SOURCE_DIR}/tests/common/design.json")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENV}")
endfunction()
