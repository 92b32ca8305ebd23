# One static library per module folder: every .cpp below the folder, except its tests/ and
# tools/ and any subfolder that is a module of its own (has its own CMakeLists.txt), belongs to
# the library. Tests in tests/ become one GoogleTest program.
function(tavo_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  set(here ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${here}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "^${here}/(.*/)?(tests|tools)/")
  file(GLOB_RECURSE modules RELATIVE ${here} ${here}/*/CMakeLists.txt)
  foreach(module ${modules})
    get_filename_component(folder ${module} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${here}/${folder}/")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    tavo_tests(${name}_tests DEPS ${name} ${ARG_TEST_DEPS})
  endif()
endfunction()

# A test program from the .cpp files of the current folder's tests/ folder.
function(tavo_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} testsupport GTest::gtest GTest::gmock)
  # The tests' own files (cases, goldens) by an absolute path: __FILE__ is relative to the build
  # folder where the compiler cache rewrites paths, and a test runs in a folder of its own.
  target_compile_definitions(${name} PRIVATE TAVO_TESTS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests")
  tavo_test_program(${name})
endfunction()

# Registers a test program with CTest: its tests are found when CTest runs, each fails after
# ten minutes instead of holding up the whole run, and the program is listed in the build
# folder's test-programs.txt, where CI checks that every program runs tests.
function(tavo_test_program name)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
  set_property(GLOBAL APPEND PROPERTY TAVO_TEST_PROGRAMS ${name})
endfunction()

# Writes test-programs.txt: the file of each test program, one a line. Called once, at the end.
function(tavo_write_test_programs)
  get_property(programs GLOBAL PROPERTY TAVO_TEST_PROGRAMS)
  set(lines "")
  foreach(program ${programs})
    string(APPEND lines "$<TARGET_FILE:${program}>\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/test-programs.txt CONTENT "${lines}")
endfunction()

# A coverage-guided fuzz target from <name>.cpp of the current folder, built only in a
# fuzz build (TAVO_FUZZ, clang).
function(tavo_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT TAVO_FUZZ)
    return()
  endif()
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# The rooms of a wing (rooms.txt in the current folder): the build runs cmake/rooms.py over the
# wing's sources whenever one changes and fails on an include that runs back up, on a ground
# floor that includes a window of the class library, and on a README whose table of rooms
# differs from rooms.txt. The wing's libraries wait for the check, so a wrong include stops the
# build before anything compiles.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# The check itself, over a small tree of its own (cmake/tests/rooms_test.py).
add_test(NAME RoomsCheck.Cases
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/tests/rooms_test.py)
function(tavo_rooms)
  cmake_parse_arguments(ARG "" "" "BEFORE" ${ARGN})
  file(RELATIVE_PATH wing ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  string(REPLACE / _ name ${wing})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/rooms.checked)
  # The wing's README, whose table of rooms the check holds to rooms.txt.
  set(readme "")
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/README.md)
    set(readme ${CMAKE_CURRENT_SOURCE_DIR}/README.md)
  endif()
  add_custom_command(OUTPUT ${stamp}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/rooms.py ${PROJECT_SOURCE_DIR}
      ${wing} ${CMAKE_CURRENT_SOURCE_DIR}/rooms.txt ${readme}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${CMAKE_CURRENT_SOURCE_DIR}/rooms.txt ${PROJECT_SOURCE_DIR}/cmake/rooms.py
      ${readme} ${PROJECT_SOURCE_DIR}/platform/vcl/rooms.txt
    COMMENT "Checking the rooms of ${wing}/"
    VERBATIM)
  add_custom_target(rooms_${name} ALL DEPENDS ${stamp})
  foreach(target ${ARG_BEFORE})
    add_dependencies(${target} rooms_${name})
  endforeach()
endfunction()
