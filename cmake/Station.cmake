# station_test(NAME target SOURCES ... LIBS ... [GUI])
# Builds one GoogleTest binary and registers each of its cases with ctest.
# GUI tests run on Qt's offscreen platform.
function(station_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${name} PRIVATE test_support_gui ${T_LIBS})
  else()
    target_link_libraries(${name} PRIVATE test_support_core ${T_LIBS})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    # One variable only: gtest_discover_tests splits a list value. The source and
    # build folders are compiled into the test support library instead.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 120)
endfunction()
