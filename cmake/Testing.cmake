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
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Test code is compiled without optimisation, and GoogleTest's header is precompiled once per
# tree and reused by every test program: most of a fresh build's time went into parsing that
# header and optimising GoogleTest's templates, again in each test source. What the tests
# exercise, the DLLs and libraries they link, keeps the tree's own optimisation. Only GoogleTest
# is precompiled: it adds nothing to a test source that the source does not include itself,
# whereas a precompiled <windows.h> would give the Windows-free tests its macros (`near`, ...).
set(TEST_CODE_OPTIONS -O0)
target_compile_options(gtest PRIVATE ${TEST_CODE_OPTIONS})
target_compile_options(gtest_main PRIVATE ${TEST_CODE_OPTIONS})
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/unit_test_pch.cpp
     CONTENT "// Carries the precompiled header that every test program reuses.\n")
add_library(unit_test_pch OBJECT ${CMAKE_BINARY_DIR}/unit_test_pch.cpp)
target_link_libraries(unit_test_pch PRIVATE gtest)
target_compile_options(unit_test_pch PRIVATE ${TEST_CODE_OPTIONS})
target_precompile_headers(unit_test_pch PRIVATE <gtest/gtest.h>)

if(WIN32)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh)
endif()

# add_unit_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# Native tests use GoogleTest's main; Windows tests use com_test_main (COM initialised on an STA).
function(add_unit_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${TEST_CODE_OPTIONS})
  target_precompile_headers(${name} REUSE_FROM unit_test_pch)
  if(WIN32)
    target_link_libraries(${name} PRIVATE ${T_LIBS} com_test_main gtest)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} gtest_main gtest)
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
