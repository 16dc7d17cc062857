# Installs the murvel component into a prefix in the test's own folder (WORK), then builds a
# small C program against it twice: with find_package(Murvel) and with pkg-config; both run.
# Variables: BUILD_DIR, CONSUMER (its source), WORK, C_COMPILER, C_FLAGS, LIBDIR.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --component murvel --prefix ${prefix})
set(library ${prefix}/${LIBDIR}/libmurvel.so)
foreach(f ${library} ${prefix}/include/murvel.h ${prefix}/${LIBDIR}/pkgconfig/murvel.pc
          ${prefix}/${LIBDIR}/cmake/Murvel/MurvelConfig.cmake)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# The library carries its version: the file libmurvel.so.3.1.0 with the soname
# libmurvel.so.3, which links point at, and the programs built below ask for.
foreach(f libmurvel.so.3.1.0 libmurvel.so.3)
  if(NOT EXISTS ${prefix}/${LIBDIR}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
function(expect_dynamic file what)
  run(objdump -p ${file})
  if(NOT last_output MATCHES "${what}")
    message(FATAL_ERROR "${file}: no ${what} in\n${last_output}")
  endif()
endfunction()
expect_dynamic(${library} "SONAME +libmurvel\\.so\\.3\n")

# find_package
run(${CMAKE_COMMAND} -S ${CONSUMER} -B ${WORK}/cmake-build -G Ninja
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${C_COMPILER} "-DCMAKE_C_FLAGS=${C_FLAGS}"
    -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK}/cmake-build)
run(${WORK}/cmake-build/murvel_consumer ${library})
message(STATUS "find_package build: ${last_output}")
expect_dynamic(${WORK}/cmake-build/murvel_consumer "NEEDED +libmurvel\\.so\\.3\n")
# Without the library's path the program finds the library it was loaded with.
run(${WORK}/cmake-build/murvel_consumer)
if(NOT last_output MATCHES "libmurvel\\.so[^:]*: version 3, 1, 0, 3")
  message(FATAL_ERROR "the program did not find its own library's version:\n${last_output}")
endif()

# pkg-config
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
run(pkg-config --cflags --libs murvel)
string(STRIP "${last_output}" pc_flags)
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
separate_arguments(c_flags UNIX_COMMAND "${C_FLAGS}")
run(${C_COMPILER} ${c_flags} ${CONSUMER}/main.c ${pc_flags} -lm -o ${WORK}/pc_consumer)
set(ENV{LD_LIBRARY_PATH} ${prefix}/${LIBDIR})
run(${WORK}/pc_consumer)
message(STATUS "pkg-config build: ${last_output}")
expect_dynamic(${WORK}/pc_consumer "NEEDED +libmurvel\\.so\\.3\n")
run(pkg-config --modversion murvel)
if(NOT last_output STREQUAL "3.1.0.3\n")
  message(FATAL_ERROR "pkg-config version: ${last_output}")
endif()
