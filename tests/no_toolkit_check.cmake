# The scripted runner and the control's library load no toolkit: neither names a Qt library
# among the libraries it needs, so a scripted run needs no display and no Qt (tessark-gui,
# the runner with the windows, is the one that does).
# Variables: FILES (the programs and libraries to look at).
cmake_minimum_required(VERSION 3.25)

foreach(file ${FILES})
  execute_process(COMMAND readelf -d ${file} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf -d ${file} failed: ${err}")
  endif()
  string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${out}")
  foreach(line ${needed})
    if(line MATCHES "Qt")
      message(FATAL_ERROR "${file} needs a toolkit library: ${line}")
    endif()
  endforeach()
endforeach()
