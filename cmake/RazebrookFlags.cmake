# Compiler flags shared by every target, and the guard that keeps the simulation's arithmetic exact.

set(RAZEBROOK_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wdouble-promotion
  -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough)
# GCC 12 reports false -Wrestrict errors inside std::string concatenation at -O2 and above.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND RAZEBROOK_WARNINGS -Wno-restrict)
endif()
if(RAZEBROOK_WERROR)
  list(APPEND RAZEBROOK_WARNINGS -Werror)
endif()

# Fused multiply-adds and fast-math would change the swing results between builds.
set(RAZEBROOK_FP_FLAGS -ffp-contract=off -fno-fast-math)
foreach(_var CMAKE_CXX_FLAGS CMAKE_CXX_FLAGS_DEBUG CMAKE_CXX_FLAGS_RELEASE CMAKE_CXX_FLAGS_RELWITHDEBINFO
    CMAKE_CXX_FLAGS_MINSIZEREL)
  if("${${_var}}" MATCHES
      "(-ffast-math|-Ofast|-march=native|-ffp-contract=fast|-funsafe-math|-fassociative-math|-freciprocal-math|-ffinite-math-only)")
    message(FATAL_ERROR "${_var} holds '${${_var}}': the simulation must not be built with fast-math, -Ofast, "
      "-march=native or contracted floating point. Remove the flag.")
  endif()
endforeach()

set(RAZEBROOK_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

function(razebrook_target_flags target)
  target_compile_options(${target} PRIVATE ${RAZEBROOK_WARNINGS} ${RAZEBROOK_FP_FLAGS})
  target_compile_definitions(${target} PRIVATE $<$<CONFIG:Debug>:_GLIBCXX_ASSERTIONS>)
  if(RAZEBROOK_SANITIZE)
    target_compile_options(${target} PRIVATE ${RAZEBROOK_SANITIZE_FLAGS})
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# Fails the configure step when a pure target lost its exact-arithmetic flag or links anything it must not.
function(razebrook_check_pure_target target allowed)
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(_opts ${target} COMPILE_OPTIONS)
  if(NOT "-ffp-contract=off" IN_LIST _opts OR "-ffast-math" IN_LIST _opts)
    message(FATAL_ERROR "${target} must be compiled with -ffp-contract=off and without -ffast-math.")
  endif()
  get_target_property(_libs ${target} LINK_LIBRARIES)
  foreach(_lib IN LISTS _libs)
    if(NOT _lib IN_LIST allowed)
      message(FATAL_ERROR "${target} links ${_lib}; it may only use: ${allowed}.")
    endif()
  endforeach()
endfunction()
