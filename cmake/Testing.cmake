# GoogleTest, built from the distribution's sources with whichever compiler this build uses, and
# add_unit_test(), which makes one test executable and one CTest entry for it. In the Windows build
# CTest runs the executable through CMAKE_CROSSCOMPILING_EMULATOR (our Wine wrapper).
if(NOT BUILD_TESTING)
  function(add_unit_test)
  endfunction()
  return()
endif()

enable_testing()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

if(WIN32)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh)
endif()

# add_unit_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# Native tests use GoogleTest's main; Windows tests use com_test_main (COM initialised on an STA).
function(add_unit_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(WIN32)
    target_link_libraries(${name} PRIVATE ${T_LIBS} com_test_main gmock gtest)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} gmock gtest_main gtest)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wineprefix TIMEOUT 600)
  if(WIN32)
    # Under Wine a program that dies early can still end with exit code 0: only GoogleTest's own
    # summary line counts as a pass.
    set_tests_properties(${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "\\[  PASSED  \\]"
      FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
  endif()
endfunction()
