# Which folder's code may include which folder's headers.
#
# One row a folder, lowest first: the folder, a colon, then the folders directly below it. A folder may
# include its own headers and those of every folder it reaches through the rows; naming a folder names
# every row under it (`platform` is all of platform's libraries). The build links each folder's library
# to the libraries of the folders directly below it, and the test `layers.includes`
# (cmake/CheckIncludes.cmake) refuses every other `#include`.
#
# Two rules add the rows not written here:
# - a top-level folder with sources and no row of its own (the next game folder) sits just under
#   FG_LAYER_TOP: it may include what that row names, the top row may include it, and it is built into a
#   library like the other game folders;
# - tests/<folder> may include what <folder> may include, the tests of those folders and tests/support;
#   a row under tests/<folder> (the fakes) narrows what that folder may include, and a row for
#   tests/<folder> itself replaces the rule.
#
# `tools` holds development programs that stand apart from the game: they include no game folder and no
# platform library, build their own executables from their own CMakeLists.txt, and are tested from
# outside (tests/tools starts them as processes and may use the game's client code to talk to them).
set(FG_LAYERS
  "platform/core:"
  "platform/tasks:        platform/core"
  "platform/json:         platform/core"
  "platform/engine:       platform/tasks platform/json"
  "platform/di:           platform/core platform/engine"
  "platform/debugpanel:   platform/core"
  "platform/fsm:          platform/tasks"
  "platform/render:       platform/engine platform/debugpanel"
  "platform/ui:           platform/engine platform/render"
  "platform/tween:        platform/engine platform/render"
  "platform/anim:         platform/engine platform/render platform/tween"
  "platform/assets:       platform/engine platform/render"
  "platform/net:          platform/tasks platform/engine"
  "platform/audio:        platform/engine"
  "platform/engagement:   platform/engine platform/json platform/debugpanel platform/net"
  "platform/attribution:  platform/core platform/json"
  "platform/notifications: platform/engine platform/json"
  "framework:             platform"
  "presentation:          framework"
  "flow:                  presentation"
  "board:                 flow"
  "economy:               board"
  "builder:               economy"
  "games:                 economy"
  "quests:                economy"
  "startup:               builder games quests"
  "app:                   startup"
  "bench:                 app tests/framework/fakes"
  "tests/support:         platform/engine"
  "tests/framework/fakes: framework"
  "tools:"
  "tests/tools:           app tests/economy tests/quests tests/flow tests/support")
set(FG_LAYER_TOP app)

# Sources and headers, the files whose includes count.
set(FG_LAYER_SOURCE_PATTERNS *.h *.hpp *.inl *.cpp *.cc)

function(_fg_layer_key folder out)
  string(MAKE_C_IDENTIFIER "FG_LAYER_${folder}" key)
  set(${out} ${key} PARENT_SCOPE)
endfunction()

function(_fg_layer_add folder deps)
  get_property(rows GLOBAL PROPERTY FG_LAYER_ROWS)
  if(folder IN_LIST rows)
    message(FATAL_ERROR "cmake/Layers.cmake has two rows for ${folder}")
  endif()
  _fg_layer_key("${folder}" key)
  set_property(GLOBAL APPEND PROPERTY FG_LAYER_ROWS "${folder}")
  set_property(GLOBAL PROPERTY ${key}_DEPS "${deps}")
endfunction()

# fg_layer_deps(FOLDER OUT): the entries of FOLDER's row, as written.
function(fg_layer_deps folder out)
  _fg_layer_key("${folder}" key)
  get_property(deps GLOBAL PROPERTY ${key}_DEPS)
  set(${out} "${deps}" PARENT_SCOPE)
endfunction()

# fg_layer_rows_under(FOLDER OUT): FOLDER's row and every row under it; nothing when it has none.
function(fg_layer_rows_under folder out)
  get_property(rows GLOBAL PROPERTY FG_LAYER_ROWS)
  set(found)
  foreach(row IN LISTS rows)
    string(FIND "${row}/" "${folder}/" at)
    if(at EQUAL 0)
      list(APPEND found "${row}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# fg_layer_expand(ENTRY OUT): the rows an entry of a row names (the row itself, or every row under the
# folder); an entry that names no row is an error in the table.
function(fg_layer_expand entry out)
  fg_layer_rows_under("${entry}" found)
  if(NOT found)
    message(FATAL_ERROR "cmake/Layers.cmake names `${entry}`, a folder with no row")
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# fg_layer_below(FOLDER OUT): the rows directly below FOLDER's row.
function(fg_layer_below folder out)
  fg_layer_deps("${folder}" entries)
  set(below)
  foreach(entry IN LISTS entries)
    fg_layer_expand("${entry}" rows)
    list(APPEND below ${rows})
  endforeach()
  list(REMOVE_DUPLICATES below)
  set(${out} "${below}" PARENT_SCOPE)
endfunction()

# fg_layer_reach(FOLDER OUT): FOLDER's row and every row it may include.
function(fg_layer_reach folder out)
  _fg_layer_key("${folder}" key)
  get_property(known GLOBAL PROPERTY ${key}_REACH SET)
  if(NOT known)
    set(reach "${folder}")
    set(pending "${folder}")
    while(pending)
      list(POP_FRONT pending row)
      fg_layer_below("${row}" below)
      foreach(next IN LISTS below)
        if(NOT next IN_LIST reach)
          list(APPEND reach "${next}")
          list(APPEND pending "${next}")
        endif()
      endforeach()
    endwhile()
    set_property(GLOBAL PROPERTY ${key}_REACH "${reach}")
  endif()
  get_property(reach GLOBAL PROPERTY ${key}_REACH)
  set(${out} "${reach}" PARENT_SCOPE)
endfunction()

# fg_layer_row_of(PATH OUT): the row a path below the root belongs to (the longest row that holds it), or
# nothing.
function(fg_layer_row_of path out)
  get_property(rows GLOBAL PROPERTY FG_LAYER_ROWS)
  set(best "")
  string(LENGTH "${best}" best_length)
  foreach(row IN LISTS rows)
    string(FIND "${path}/" "${row}/" at)
    string(LENGTH "${row}" length)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best "${row}")
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# fg_layer_target(FOLDER OUT): the build target of a folder's row; nothing for the tests' folders but
# tests/support, whose headers need no library of their own, and nothing for tools/, whose programs are
# no library of the game.
function(fg_layer_target folder out)
  if(folder MATCHES "^platform/(.+)$")
    set(${out} platform_${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(folder STREQUAL "tests/support")
    set(${out} fg_test_support PARENT_SCOPE)
  elseif(folder MATCHES "^tests/" OR folder MATCHES "^tools(/|$)")
    set(${out} "" PARENT_SCOPE)
  else()
    set(${out} fablegrove_${folder} PARENT_SCOPE)
  endif()
endfunction()

# fg_layer_libraries(FOLDER OUT): the libraries of the rows directly below FOLDER's row; for a row without
# a library, those below it.
function(fg_layer_libraries folder out)
  fg_layer_below("${folder}" below)
  set(libs)
  foreach(row IN LISTS below)
    fg_layer_target("${row}" lib)
    if(NOT lib)
      fg_layer_libraries("${row}" lib)
    endif()
    list(APPEND libs ${lib})
  endforeach()
  list(REMOVE_DUPLICATES libs)
  set(${out} "${libs}" PARENT_SCOPE)
endfunction()

# fg_layer_link(TARGET FOLDER [PUBLIC|PRIVATE]): links TARGET to the libraries below FOLDER's row.
function(fg_layer_link target folder)
  get_property(rows GLOBAL PROPERTY FG_LAYER_ROWS)
  if(NOT folder IN_LIST rows)
    message(FATAL_ERROR "${target}: ${folder} has no row in cmake/Layers.cmake")
  endif()
  set(scope PUBLIC)
  if(ARGC GREATER 2)
    set(scope ${ARGV2})
  endif()
  fg_layer_libraries("${folder}" libs)
  target_link_libraries(${target} ${scope} ${libs})
endfunction()

# fg_layer_sources(ROOT FOLDER OUT [CONFIGURE_DEPENDS]): the sources and headers under ROOT/FOLDER, as
# paths from ROOT.
function(fg_layer_sources root folder out)
  set(patterns)
  foreach(pattern IN LISTS FG_LAYER_SOURCE_PATTERNS)
    list(APPEND patterns "${root}/${folder}/${pattern}")
  endforeach()
  file(GLOB_RECURSE files RELATIVE "${root}" ${ARGN} ${patterns})
  list(SORT files)
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# fg_layer_top_folders(ROOT BINARY_DIR OUT): the top-level folders of ROOT that hold sources, leaving out
# hidden folders and the build trees.
function(fg_layer_top_folders root binary_dir out)
  set(glob_flags)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set(glob_flags CONFIGURE_DEPENDS)
  endif()
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${root}" ${glob_flags} "${root}/*")
  set(tops)
  foreach(child IN LISTS children)
    if(NOT IS_DIRECTORY "${root}/${child}" OR child MATCHES "^\\." OR child STREQUAL "build")
      continue()
    endif()
    set(root_child "${root}/${child}")
    if(binary_dir)
      cmake_path(IS_PREFIX root_child "${binary_dir}" NORMALIZE holds_build)
      if(holds_build)
        continue()
      endif()
    endif()
    fg_layer_sources("${root}" "${child}" sources ${glob_flags})
    if(sources)
      list(APPEND tops "${child}")
    endif()
  endforeach()
  set(${out} "${tops}" PARENT_SCOPE)
endfunction()

# fg_layers_load(ROOT BINARY_DIR): the rows for the tree at ROOT: the table, a row for every new top-level
# folder, and the rows of the tests. Sets FG_LAYER_TOP_FOLDERS (the top-level folders with sources) and
# FG_LAYER_NEW_FOLDERS (those the table does not name).
function(fg_layers_load root binary_dir)
  set_property(GLOBAL PROPERTY FG_LAYER_ROWS "")
  foreach(line IN LISTS FG_LAYERS)
    if(NOT line MATCHES "^([^:]+):(.*)$")
      message(FATAL_ERROR "cmake/Layers.cmake: `${line}` is no `folder: folders below` row")
    endif()
    string(STRIP "${CMAKE_MATCH_1}" folder)
    string(STRIP "${CMAKE_MATCH_2}" deps)
    separate_arguments(deps UNIX_COMMAND "${deps}")
    _fg_layer_add("${folder}" "${deps}")
  endforeach()

  # New game folders: under the top row, which may include them.
  fg_layer_top_folders("${root}" "${binary_dir}" tops)
  fg_layer_deps(${FG_LAYER_TOP} top_deps)
  set(new)
  foreach(top IN LISTS tops)
    fg_layer_rows_under("${top}" rows)
    if(NOT top STREQUAL "tests" AND NOT rows)
      _fg_layer_add("${top}" "${top_deps}")
      list(APPEND new "${top}")
    endif()
  endforeach()
  if(new)
    _fg_layer_key(${FG_LAYER_TOP} key)
    set_property(GLOBAL PROPERTY ${key}_DEPS "${top_deps};${new}")
  endif()

  # tests/<folder>: the folder, everything under tests/<folder>, the tests of the folders below it, and the
  # shared helpers.
  get_property(rows GLOBAL PROPERTY FG_LAYER_ROWS)
  set(tested)
  foreach(row IN LISTS rows)
    string(REGEX MATCH "^[^/]+" top "${row}")
    if(NOT top STREQUAL "tests")
      list(APPEND tested "${top}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES tested)
  foreach(top IN LISTS tested)
    set(deps "${top}" "tests/${top}" "tests/support")
    fg_layer_rows_under("${top}" tested_rows)
    foreach(row IN LISTS tested_rows)
      fg_layer_below("${row}" below)
      foreach(next IN LISTS below)
        string(REGEX MATCH "^[^/]+" next_top "${next}")
        if(NOT next_top STREQUAL top AND NOT next_top STREQUAL "tests")
          list(APPEND deps "tests/${next_top}")
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES deps)
    if(NOT "tests/${top}" IN_LIST rows)
      _fg_layer_add("tests/${top}" "${deps}")
    endif()
  endforeach()
  set(FG_LAYER_TOP_FOLDERS "${tops}" PARENT_SCOPE)
  set(FG_LAYER_NEW_FOLDERS "${new}" PARENT_SCOPE)
endfunction()
