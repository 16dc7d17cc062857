# Installs the tessark component into a prefix in the test's own folder and checks that
# the sample layer file lands beside the library, unchanged.
# Variables: BUILD_DIR, WORK (a folder of the test's), LIBDIR, SOURCE (the layer file in the
# source tree).
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --component tessark --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed (${rc}):\n${out}\n${err}")
endif()
set(folder ${prefix}/${LIBDIR}/tessark)
foreach(f ${folder}/libtessark.so ${folder}/Zol_Layer.dat)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE} ${folder}/Zol_Layer.dat
                RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "the installed layer file differs from ${SOURCE}")
endif()
