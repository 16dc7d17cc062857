# The check that the tests leave the build folder as the build left it. Run before every
# test (MODE=snapshot) and after all of them (MODE=compare), as a CTest fixture: it records
# and then compares
#   - every support file of the build tree (Vantrel.ini, Zol_Layer.dat, Help.txt) and every
#     registry store in it, by content;
#   - the user's own registry store (TESSARK_REGISTRY, or else the default one), by content;
#   - the names of the files at the top of the build folder (where the libraries and the
#     support files lie), so a drawing or store a test left there shows up. The install
#     manifests that `cmake --install` always writes there are not counted.
# Variables: MODE, BUILD_DIR, STATE (the file that keeps the snapshot).
cmake_minimum_required(VERSION 3.25)

function(support_state out)
  set(state "")
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${BUILD_DIR}
       ${BUILD_DIR}/*Vantrel.ini ${BUILD_DIR}/*Zol_Layer.dat ${BUILD_DIR}/*Help.txt
       ${BUILD_DIR}/*registry)
  list(FILTER found EXCLUDE REGEX "^Testing/")
  list(SORT found)
  foreach(f ${found})
    file(SHA256 ${BUILD_DIR}/${f} hash)
    string(APPEND state "build folder: ${f} ${hash}\n")
  endforeach()

  if(DEFINED ENV{TESSARK_REGISTRY} AND NOT "$ENV{TESSARK_REGISTRY}" STREQUAL "")
    set(store "$ENV{TESSARK_REGISTRY}")
  elseif(DEFINED ENV{XDG_CONFIG_HOME} AND NOT "$ENV{XDG_CONFIG_HOME}" STREQUAL "")
    set(store "$ENV{XDG_CONFIG_HOME}/tessark/registry")
  else()
    set(store "$ENV{HOME}/.config/tessark/registry")
  endif()
  if(EXISTS ${store})
    file(SHA256 ${store} hash)
    string(APPEND state "user's registry store: ${store} ${hash}\n")
  else()
    string(APPEND state "user's registry store: ${store} (none)\n")
  endif()

  file(GLOB top LIST_DIRECTORIES false RELATIVE ${BUILD_DIR} ${BUILD_DIR}/*)
  list(FILTER top EXCLUDE REGEX "^install_manifest.*\\.txt$")
  list(SORT top)
  foreach(f ${top})
    string(APPEND state "top of the build folder: ${f}\n")
  endforeach()
  set(${out} "${state}" PARENT_SCOPE)
endfunction()

support_state(now)
if(MODE STREQUAL "snapshot")
  file(WRITE ${STATE} "${now}")
elseif(MODE STREQUAL "compare")
  if(NOT EXISTS ${STATE})
    message(FATAL_ERROR "no snapshot ${STATE}: the snapshot test did not run")
  endif()
  file(READ ${STATE} before)
  if(NOT before STREQUAL now)
    string(REPLACE "\n" ";" before_lines "${before}")
    string(REPLACE "\n" ";" now_lines "${now}")
    set(report "")
    foreach(line ${before_lines})
      if(NOT line IN_LIST now_lines)
        string(APPEND report "  before only: ${line}\n")
      endif()
    endforeach()
    foreach(line ${now_lines})
      if(NOT line IN_LIST before_lines)
        string(APPEND report "  after only:  ${line}\n")
      endif()
    endforeach()
    message(FATAL_ERROR "The tests changed files outside their own folders:\n${report}")
  endif()
  message(STATUS "support files, registry stores and the build folder's top unchanged")
else()
  message(FATAL_ERROR "MODE is snapshot or compare")
endif()
