# The core build configures without the optional libraries (Google Benchmark, Boost, Eigen,
# muparser, Qt 6): a fresh configure of the project with them hidden must succeed, leave out
# the programs that need them, and say so. (CI's demand for the GUI does not hold here.)
# Variables: SOURCE_DIR, WORK (a folder of the test's), C_COMPILER, CXX_COMPILER.
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=TESSARK_REQUIRE_GUI
          ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK} -G Ninja
          -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
          -DTESSARK_SANITIZE=OFF -DTESSARK_FUZZ=OFF
          -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_Boost=ON
          -DCMAKE_DISABLE_FIND_PACKAGE_Eigen3=ON -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON
          -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configure without the optional libraries failed:\n${out}\n${err}")
endif()
foreach(said
    "Benchmarks: not built, Google Benchmark (libbenchmark-dev) is missing"
    "Tests: murvel_oracle_test not built, it needs Eigen (libeigen3-dev)"
    "GUI: tessark-gui and its tests not built, Qt 6 (qt6-base-dev) is missing")
  string(FIND "${out}" "${said}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "configure did not say \"${said}\":\n${out}")
  endif()
endforeach()
