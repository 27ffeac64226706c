# station_test(NAME target SOURCES ... LIBS ... [GUI [XVFB] [SCREEN WxH]] [OWN_ENTRIES])
# Builds one GoogleTest binary and registers each of its cases with ctest.
# GUI tests run on Qt's offscreen platform and carry the label "gui"; with XVFB
# each case runs on an X display of its own instead (tests/support/en-xvfb). The
# others test the program's logic without widgets and are gathered in the target
# logic-tests (with the fuzz corpus replays), which the sanitizer run builds.
# SCREEN gives the offscreen platform a screen of that size (tests/data/pantallas),
# for screens judged as they open on the plant's screens.
# (Test code is compiled without optimisation: see the top-level CMakeLists.)
# Every test runs with the home folder STATION_TEST_HOME, which must stay empty, and
# leaves the build folder as it was (the fixture SuiteFolders, tests/support).
set(STATION_TEST_HOME ${CMAKE_BINARY_DIR}/Testing/home)

# A test passes on exit code 0 and is skipped only on this one, which a test
# program returns when every case it ran skipped for a reason the suite lists
# (tests/support/TestMain.cpp); any other code fails it, whatever it printed.
# Every ctest entry that runs a test program carries it as SKIP_RETURN_CODE.
set(STATION_TEST_SKIP_CODE 77)

# The cases are listed by CMake's discovery less its skip on printed text
# (cmake/TestDiscovery.cmake.in says why).
include(GoogleTest)
set(STATION_GTEST_ADD_TESTS ${_GOOGLETEST_DISCOVER_TESTS_SCRIPT})
set(STATION_TEST_DISCOVERY ${CMAKE_BINARY_DIR}/station-test-discovery.cmake)
configure_file(${CMAKE_CURRENT_LIST_DIR}/TestDiscovery.cmake.in ${STATION_TEST_DISCOVERY} @ONLY)

# station_discover_tests(target label [screen])
# Registers every case of the test program `target` as a ctest entry, but those
# named DISABLED_: they run only as another test starts them (a child process,
# a screen size, an X display of their own).
function(station_discover_tests name label)
  set(plataforma offscreen)
  if(ARGC GREATER 2 AND ARGV2)
    set(plataforma "offscreen:configfile=${CMAKE_SOURCE_DIR}/tests/data/pantallas/${ARGV2}.json")
  endif()
  set(_GOOGLETEST_DISCOVER_TESTS_SCRIPT ${STATION_TEST_DISCOVERY})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    TEST_FILTER "-*.DISABLED_*:DISABLED_*"
    # One variable only: gtest_discover_tests splits a list value. The source and
    # build folders are compiled into the test support library instead.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${plataforma}"
               ENVIRONMENT_MODIFICATION "HOME=set:${STATION_TEST_HOME}"
               FIXTURES_REQUIRED SuiteFolders
               SKIP_RETURN_CODE ${STATION_TEST_SKIP_CODE}
               LABELS ${label}
               TIMEOUT 120)
endfunction()

# OWN_ENTRIES: every case of the program is named DISABLED_ and runs only through
# entries registered beside it (at a screen size, on an X display): its cases are
# not discovered. Any other program that lists no case gets an entry that fails
# (cmake/TestDiscovery.cmake.in).
function(station_test name)
  cmake_parse_arguments(T "GUI;XVFB;OWN_ENTRIES" "SCREEN" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_XVFB)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tests/support/en-xvfb)
  endif()
  if(T_GUI)
    target_link_libraries(${name} PRIVATE test_support_gui ${T_LIBS})
    set(label gui)
  else()
    target_link_libraries(${name} PRIVATE test_support_core ${T_LIBS})
    set(label logic)
    set_property(GLOBAL APPEND PROPERTY STATION_LOGIC_TESTS ${name})
  endif()
  if(NOT T_OWN_ENTRIES)
    station_discover_tests(${name} ${label} "${T_SCREEN}")
  endif()
endfunction()

# The target logic-tests, made once every test exists (deferred to the end of the
# top-level CMakeLists).
function(station_logic_tests_target)
  get_property(tests GLOBAL PROPERTY STATION_LOGIC_TESTS)
  get_property(fuzz_targets DIRECTORY ${CMAKE_SOURCE_DIR}/fuzz PROPERTY BUILDSYSTEM_TARGETS)
  list(FILTER fuzz_targets INCLUDE REGEX "^replay_")
  list(APPEND tests ${fuzz_targets})
  add_custom_target(logic-tests DEPENDS ${tests})
endfunction()

# station_requires(LAYER target ...)
# The targets of lower layers that LAYER builds on. One that is missing (its layer
# listed after this one in STATION_LAYERS, or not built) stops the configure with
# its name: a layer is never skipped in silence.
function(station_requires layer)
  foreach(dep IN LISTS ARGN)
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${layer}: the dependency target '${dep}' is missing "
                          "(is its layer listed before ${layer} in STATION_LAYERS?)")
    endif()
  endforeach()
endfunction()

# station_unity_sources(FILE dir ...)
# Writes FILE with one "target<TAB>source" line per C++ source of every target built
# in the folders given and their subfolders: the list the unity check reads
# (tests/support/check_unity_names.py), whether or not this build uses batches.
function(station_unity_sources file)
  set(dirs ${ARGN})
  set(rows "")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
        continue()
      endif()
      get_target_property(sources ${target} SOURCES)
      get_target_property(source_dir ${target} SOURCE_DIR)
      foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.(cpp|cc|cxx)$" OR source MATCHES "\\$<")
          continue()
        endif()
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
        cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${path} NORMALIZE generated)
        if(NOT generated)
          string(APPEND rows "${target}\t${path}\n")
        endif()
      endforeach()
    endforeach()
  endwhile()
  file(CONFIGURE OUTPUT ${file} CONTENT "${rows}" @ONLY)
endfunction()
