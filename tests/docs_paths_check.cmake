# Every file or folder of the source tree that DESIGN.md or README.md names in backticks
# (`host/files/svg.cpp`, `command/forms/`) is there, so the documents cannot go on naming a file
# that moved. Names with a placeholder (`family_<family>.cpp`) are patterns, not files.
# Variables: SOURCE_DIR.
cmake_minimum_required(VERSION 3.25)

set(tops "platform|control|ui|command|host|murvel|tests|bench|fuzz|examples|scripts|cmake")
set(missing "")
foreach(document DESIGN.md README.md)
  file(READ ${SOURCE_DIR}/${document} text)
  string(REGEX MATCHALL "`(${tops})/[^` <>\n]*`" names "${text}")
  list(REMOVE_DUPLICATES names)
  foreach(name ${names})
    string(REPLACE "`" "" path "${name}")
    if(NOT EXISTS ${SOURCE_DIR}/${path})
      string(APPEND missing "  ${document}: ${path}\n")
    endif()
  endforeach()
endforeach()
if(missing)
  message(FATAL_ERROR "The documents name files that are not there:\n${missing}")
endif()
