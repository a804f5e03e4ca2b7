# Writes the build stamp's header (run with cmake -P at configure and at every build): the commit the source
# is at, seven lower-case hexadecimal digits, and the project's version. The header is rewritten only when
# its text changes, so an unchanged commit rebuilds nothing.
#   -DOUTPUT=<header> -DVERSION=<x.y.z> and either -DHEAD=<7 hex digits> or -DGIT=<git> -DSOURCE_DIR=<checkout>
if(NOT HEAD)
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --short=7 HEAD
    OUTPUT_VARIABLE HEAD ERROR_VARIABLE _error RESULT_VARIABLE _result OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "The build stamp could not read the commit: git rev-parse failed in ${SOURCE_DIR} "
      "(${_error}). Build from a git checkout, or configure with -DRAZEBROOK_HEAD=<seven hex digits>.")
  endif()
  # git gives more digits when seven are ambiguous in the repository; the stamp is always the first seven.
  string(SUBSTRING "${HEAD}" 0 7 HEAD)
endif()
if(NOT HEAD MATCHES "^[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]$")
  message(FATAL_ERROR "The build stamp's commit '${HEAD}' is not seven lower-case hexadecimal digits.")
endif()
if(NOT VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "The build stamp's version '${VERSION}' is not major.minor.patch.")
endif()
set(_text "// Written by the build from the commit and the project's version (cmake/write_build_stamp.cmake).
#pragma once

#define RAZEBROOK_STAMP_HEAD \"${HEAD}\"
#define RAZEBROOK_STAMP_VERSION \"${VERSION}\"
")
set(_old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" _old)
endif()
if(NOT _old STREQUAL _text)
  file(WRITE "${OUTPUT}" "${_text}")
endif()
