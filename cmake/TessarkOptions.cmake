# Warnings and sanitizers for every target of the project.
add_compile_options(-Wall -Wextra -Werror)
# GCC 12 reports string copies it cannot prove safe as overlapping (a known false positive
# at -O3); the warning is off for that compiler only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
if(TESSARK_FUZZ)
  # Every library is instrumented for coverage, so the fuzzers see into the code they call.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TESSARK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# At -O1, GCC 12 takes inlined string copies in test code for out-of-bounds accesses it
# cannot rule out (false positives); the sanitizer build checks real accesses.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(TESSARK_TEST_WARNINGS -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()
# Test code is optimised lightly. Under the sanitizers the code under test is instrumented
# and the test code itself is not: instrumenting the large case tables of the tests costs
# most of the build and checks nothing of the product.
if(TESSARK_SANITIZE)
  set(TESSARK_TEST_OPT -O1 -g0 -fno-sanitize=all)
else()
  set(TESSARK_TEST_OPT -O1)
endif()

# The test programs share one precompiled header of the test framework and the standard
# library, built once with the tests' own options.
function(tessark_test_pch)
  if(TARGET tessark_test_pch)
    return()
  endif()
  # An executable, so that the header is compiled as position-independent executable code,
  # exactly as the test programs that reuse it.
  add_executable(tessark_test_pch ${PROJECT_SOURCE_DIR}/tests/pch_anchor.cpp)
  set_target_properties(tessark_test_pch PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                        ${PROJECT_BINARY_DIR}/tests)
  target_link_libraries(tessark_test_pch PRIVATE GTest::gtest GTest::gmock)
  target_compile_definitions(tessark_test_pch PRIVATE
    TESSARK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    TESSARK_BUILD_DIR="${PROJECT_BINARY_DIR}")
  target_compile_options(tessark_test_pch PRIVATE ${TESSARK_TEST_OPT} ${TESSARK_TEST_WARNINGS})
  target_precompile_headers(tessark_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> <string>
                            <vector> <map> <memory> <functional> <filesystem> <sstream>)
endfunction()

# The main program of every test program: it gives each process fresh folders for the
# support files and the registry store (tests/test_main.cpp).
function(tessark_test_main)
  if(TARGET tessark_test_main)
    return()
  endif()
  tessark_test_pch()
  add_library(tessark_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/test_main.cpp)
  target_link_libraries(tessark_test_main PRIVATE GTest::gtest GTest::gmock)
  target_compile_options(tessark_test_main PRIVATE ${TESSARK_TEST_OPT} ${TESSARK_TEST_WARNINGS})
endfunction()

# Every test requires this CTest fixture: a test before all others records the build
# folder's support files and registry stores and one after all others checks that they are
# as they were (tests/support_files_check.cmake).
set(TESSARK_TEST_FIXTURE tessark_support_files)

# tessark_add_test(<name> SOURCES <files...> LIBS <targets...> [NO_PCH])
# One GoogleTest program; its cases are registered with CTest one by one. NO_PCH for programs
# whose libraries change the code model (Qt's position-independent code).
function(tessark_add_test name)
  cmake_parse_arguments(T "NO_PCH" "" "SOURCES;LIBS" ${ARGN})
  tessark_test_pch()
  tessark_test_main()
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} tessark_test_main GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    TESSARK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    TESSARK_BUILD_DIR="${PROJECT_BINARY_DIR}")
  # Test code needs no heavy optimisation, and every test program parses the same test
  # framework and library headers: both cost most of the build's time.
  target_compile_options(${name} PRIVATE ${TESSARK_TEST_OPT} ${TESSARK_TEST_WARNINGS})
  if(NOT T_NO_PCH)
    target_precompile_headers(${name} REUSE_FROM tessark_test_pch)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED ${TESSARK_TEST_FIXTURE})
endfunction()

# tessark_add_isolated_test(<name> [SHIPPED] [WORKING_DIRECTORY <dir>] COMMAND <command...>)
# A test that is not a GoogleTest program, run by tests/run_isolated: its support folder,
# registry store and the folder TESSARK_TEST_DIR are fresh for the run (SHIPPED: the support
# folder starts with the files the build ships), and an argument holding @TEST_DIR@ names
# that folder.
function(tessark_add_isolated_test name)
  cmake_parse_arguments(T "SHIPPED" "WORKING_DIRECTORY" "COMMAND" ${ARGN})
  set(wrapper ${PROJECT_SOURCE_DIR}/tests/run_isolated)
  if(T_SHIPPED)
    list(APPEND wrapper --shipped ${PROJECT_BINARY_DIR})
  endif()
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  add_test(NAME ${name} COMMAND ${wrapper} ${T_COMMAND} WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${TESSARK_TEST_FIXTURE})
endfunction()
