# The build stamp of a library: a target that runs git rev-parse at every build and rewrites a generated
# header (razebrook_stamp.h, in the build folder) only when the commit changed. Outside a git checkout the
# commit is given once at configure with -DRAZEBROOK_HEAD=<seven hex digits>; without it the configure stops.
set(RAZEBROOK_HEAD "" CACHE STRING
  "The commit stamp (seven lower-case hex digits) of a build made outside a git checkout")

function(razebrook_build_stamp library)
  set(_dir ${CMAKE_BINARY_DIR}/generated)
  set(_header ${_dir}/razebrook_stamp.h)
  set(_script ${CMAKE_SOURCE_DIR}/cmake/write_build_stamp.cmake)
  # Only a checkout of this very folder counts: a source tree unpacked inside another repository does not.
  find_package(Git QUIET)
  set(_checkout OFF)
  if(GIT_EXECUTABLE)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} rev-parse --show-toplevel
      OUTPUT_VARIABLE _top ERROR_VARIABLE _git_said RESULT_VARIABLE _result OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(_result EQUAL 0)
      file(REAL_PATH "${_top}" _top)
      file(REAL_PATH "${CMAKE_SOURCE_DIR}" _source)
      if(_top STREQUAL _source)
        set(_checkout ON)
      endif()
    endif()
  endif()
  if(_checkout)
    if(RAZEBROOK_HEAD)
      message(STATUS "Build stamp: RAZEBROOK_HEAD is left unused; this checkout's own commit is stamped.")
    endif()
    set(_args -DGIT=${GIT_EXECUTABLE} -DSOURCE_DIR=${CMAKE_SOURCE_DIR})
  elseif(RAZEBROOK_HEAD MATCHES "^[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]$")
    set(_args -DHEAD=${RAZEBROOK_HEAD})
  else()
    message(FATAL_ERROR "${CMAKE_SOURCE_DIR} is not a git checkout (or git is missing), so the build cannot "
      "stamp its commit: configure with -DRAZEBROOK_HEAD=<the commit's seven lower-case hex digits> "
      "(given: '${RAZEBROOK_HEAD}'). git said: ${_git_said}")
  endif()
  list(APPEND _args -DVERSION=${PROJECT_VERSION} -DOUTPUT=${_header})
  file(MAKE_DIRECTORY ${_dir})
  # Written once now, so a fresh configure already has the header; the target keeps it up to date.
  execute_process(COMMAND ${CMAKE_COMMAND} ${_args} -P ${_script} RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "The build stamp could not be written (see above).")
  endif()
  add_custom_target(${library}_stamp
    COMMAND ${CMAKE_COMMAND} ${_args} -P ${_script}
    BYPRODUCTS ${_header}
    COMMENT "Build stamp: the commit of ${CMAKE_SOURCE_DIR}"
    VERBATIM)
  add_dependencies(${library} ${library}_stamp)
  target_include_directories(${library} PRIVATE ${_dir})
endfunction()
