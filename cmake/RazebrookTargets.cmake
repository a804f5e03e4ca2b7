# Helpers that turn the source folders into libraries, test programs, tools and benchmarks.

# Links each listed target that exists; folders without sources have no library yet.
function(razebrook_link_existing target)
  foreach(_dep IN LISTS ARGN)
    if(TARGET ${_dep} OR NOT _dep MATCHES "^razebrook_")
      target_link_libraries(${target} PUBLIC ${_dep})
    endif()
  endforeach()
endfunction()

# razebrook_<name> from the .cpp files directly in FOLDER (subfolders are libraries of their own).
function(razebrook_folder_library name folder)
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(name STREQUAL "engine")
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  endif()
  list(FILTER _sources EXCLUDE REGEX "/src/main\\.cpp$")
  if(NOT _sources)
    return()
  endif()
  add_library(razebrook_${name} STATIC ${_sources})
  target_include_directories(razebrook_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  razebrook_link_existing(razebrook_${name} ${ARGN})
  razebrook_target_flags(razebrook_${name})
endfunction()

set(RAZEBROOK_ALL_LIBRARIES razebrook_signal razebrook_sim razebrook_mechanics razebrook_engine razebrook_menu_kit
  razebrook_save_slots razebrook_ads_kit razebrook_game razebrook_dev)

# One program per .cpp directly in FOLDER, written to <build>/<folder>/.
function(razebrook_programs kind folder extra)
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  foreach(_src IN LISTS _sources)
    get_filename_component(_stem ${_src} NAME_WE)
    set(_target ${kind}_${_stem})
    add_executable(${_target} ${_src})
    set_target_properties(${_target} PROPERTIES OUTPUT_NAME ${_stem}
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${folder})
    if(kind STREQUAL "fuzz")
      # The fuzz targets drive the simulation's loaders; linking only it keeps the clang build off the platform.
      razebrook_link_existing(${_target} razebrook_sim ${extra})
    else()
      razebrook_link_existing(${_target} ${RAZEBROOK_ALL_LIBRARIES} ${extra})
    endif()
    razebrook_target_flags(${_target})
    if(kind STREQUAL "fuzz")
      target_compile_options(${_target} PRIVATE -fsanitize=fuzzer)
      target_link_options(${_target} PRIVATE -fsanitize=fuzzer)
    endif()
  endforeach()
endfunction()

# One test program per top folder of tests/, labelled with the folder's name.
function(razebrook_test_folder label)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${label}/*_test.cpp)
  if(NOT _sources)
    return()
  endif()
  set(_target ${label}_tests)
  add_executable(${_target} ${_sources})
  set_target_properties(${_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  razebrook_link_existing(${_target} razebrook_${label} ${RAZEBROOK_ALL_LIBRARIES} razebrook_signal GTest::gtest GTest::gmock
    GTest::gtest_main)
  target_include_directories(${_target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${_target} PRIVATE RAZEBROOK_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests"
    RAZEBROOK_BUILD_DIR="${CMAKE_BINARY_DIR}" RAZEBROOK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  razebrook_target_flags(${_target})
  gtest_discover_tests(${_target}
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS ${label}
      ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;MESA_GLES_VERSION_OVERRIDE=3.0;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/lsan.supp")
endfunction()
