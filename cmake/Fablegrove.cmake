# Shared compile settings and helpers for every target of the project.

add_library(fg_options INTERFACE)
target_compile_options(fg_options INTERFACE -Wall -Wextra -Wpedantic)
if(FG_WERROR)
  target_compile_options(fg_options INTERFACE -Werror)
endif()
if(FG_SANITIZE)
  target_compile_options(fg_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(fg_options INTERFACE -fsanitize=address,undefined)
endif()

# fg_folder_library(NAME FOLDER [DEPS ...]): a static library built from every source under FOLDER (a path
# from the project root), linked to the libraries of the folders below its row in cmake/Layers.cmake and
# to DEPS (outside packages). A folder without sources gives a header-only library.
function(fg_folder_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  fg_layer_target(${folder} expected)
  if(NOT name STREQUAL expected)
    message(FATAL_ERROR "The library of ${folder} is called ${expected}, not ${name}")
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} ${scope} fg_options ${ARG_DEPS})
  fg_layer_link(${name} ${folder} ${scope})
endfunction()

# fg_platform_library(NAME DIR [DEPS ...]): the library of platform/DIR.
function(fg_platform_library name dir)
  fg_folder_library(${name} platform/${dir} ${ARGN})
endfunction()

# fg_test_executable(NAME DIR [DEPS ...]): one GoogleTest executable from every test source under DIR.
# A source in a folder named helpers is a small program of its own that the tests start (a process to
# kill, say): it is built as fg_helper_<file name> with the same libraries, and the tests find it at the
# path FG_HELPER_<FILE NAME IN CAPITALS>.
function(fg_test_executable name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(helpers ${srcs})
  list(FILTER srcs EXCLUDE REGEX "/helpers/[^/]+$")
  list(FILTER helpers INCLUDE REGEX "/helpers/[^/]+$")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE fg_options fg_test_support ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  # Screenshots and other files a test leaves for people to look at, wherever the test was started from.
  target_compile_definitions(${name} PRIVATE FG_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output")
  foreach(helper IN LISTS helpers)
    get_filename_component(helper_name ${helper} NAME_WE)
    string(MAKE_C_IDENTIFIER "${helper_name}" helper_id)
    string(TOUPPER "${helper_id}" helper_id)
    add_executable(fg_helper_${helper_name} ${helper})
    target_link_libraries(fg_helper_${helper_name} PRIVATE fg_options fg_test_support ${ARG_DEPS})
    add_dependencies(${name} fg_helper_${helper_name})
    target_compile_definitions(${name} PRIVATE FG_HELPER_${helper_id}="$<TARGET_FILE:fg_helper_${helper_name}>")
  endforeach()
  # The data files the game ships, which tests read as they are.
  target_compile_definitions(${name} PRIVATE FG_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
  # Test names keep their case names but not the printed bytes of their parameters.
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
