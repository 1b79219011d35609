# The include check against a small tree: what each row may use, what it may not, and includes that fall
# outside the table.
#
#   cmake -DCHECK=cmake/CheckIncludes.cmake -DWORK_DIR=<scratch folder> -P tests/cmake/CheckIncludesTest.cmake
cmake_minimum_required(VERSION 3.25)

# file | the line as written | ok, or why the check refuses it
set(cases [[
framework/common/Widget.h         | #include "platform/core/Event.h"                | ok
framework/common/Widget.h         | #include "framework/logging/Log.h"              | ok
framework/common/Widget.cpp       | #include "Widget.h"                             | ok
framework/common/Widget.cpp       | #include <fmt/format.h>                         | ok
framework/common/Widget.h         | #include "presentation/audio/AudioService.h"    | framework may not use presentation
framework/common/Widget.cpp       | #  include   "flow/network/Api.h"               | framework may not use flow
framework/common/Widget.cpp       | #include <presentation/dialogs/DialogService.h> | framework may not use presentation
framework/common/Widget.cpp       | #include "../../../outside.h"                   | leaves the tree
framework/common/Widget.cpp       | #include "Missing.h"                            | is in no folder
platform/engine/Engine.h          | #include "platform/core/Event.h"                | ok
platform/core/Event.h             | #include "platform/engine/Engine.h"             | platform/core may not use platform/engine
platform/ui/Button.h              | #include "framework/common/Widget.h"            | platform/ui may not use framework
economy/inventory/Bag.cpp         | #include "board/merge/Item.h"                   | ok
economy/inventory/Bag.cpp         | #include "platform/ui/Button.h"                 | ok
board/merge/Item.h                | #include "economy/inventory/Bag.h"              | board may not use economy
economy/inventory/Bag.cpp         | #include "../../app/GameSetup.h"                | economy may not use app
economy/inventory/Bag.cpp         | #include "progression/quests/Quest.h"           | economy may not use progression
progression/quests/Quest.h        | #include "economy/inventory/Bag.h"              | ok
app/GameSetup.h                   | #include "progression/quests/Quest.h"           | ok
app/GameSetup.cpp                 | #include "framework/common/GameVersion.h"       | ok
tests/framework/WidgetTest.cpp    | #include "framework/common/Widget.h"            | ok
tests/framework/WidgetTest.cpp    | #include "tests/support/Fixture.h"              | ok
tests/framework/WidgetTest.cpp    | #include "tests/platform/ui/UiFixture.h"        | ok
tests/framework/WidgetTest.cpp    | #include "presentation/dialogs/DialogService.h" | tests/framework may not use presentation
tests/framework/WidgetTest.cpp    | #include "tests/presentation/Support.h"         | tests/framework may not use tests/presentation
tests/app/QuestSceneTest.cpp      | #include "tests/progression/QuestSupport.h"     | ok
tests/support/Fixture.h           | #include "platform/engine/Engine.h"             | ok
tests/flow/ApiTest.cpp            | #include "tests/framework/fakes/FakeClock.h"    | ok
tests/framework/fakes/FakeClock.h | #include "framework/common/Widget.h"            | ok
tests/framework/fakes/FakeClock.h | #include "tests/support/Fixture.h"              | tests/framework/fakes may not use tests/support
bench/BagBench.cpp                | #include "tests/framework/fakes/FakeClock.h"    | ok
bench/BagBench.cpp                | #include "tests/support/Fixture.h"              | bench may not use tests/support
tests/support/Fixture.h           | #include "framework/logging/Log.h"              | tests/support may not use framework
tools/server/Server.cpp           | #include "tools/server/Router.h"                | ok
tools/server/Server.cpp           | #include <httplib.h>                            | ok
tools/server/Server.cpp           | #include "platform/core/Event.h"                | tools may not use platform/core
tools/server/Server.cpp           | #include "flow/network/Api.h"                   | tools may not use flow
tests/tools/ServerTest.cpp        | #include "economy/inventory/Bag.h"              | ok
tests/tools/ServerTest.cpp        | #include "tests/flow/ApiTest.h"                 | ok
tests/tools/ServerTest.cpp        | #include "tools/server/Router.h"                | tests/tools may not use tools
app/GameSetup.cpp                 | #include "tools/server/Router.h"                | app may not use tools
]])

set(tree "${WORK_DIR}/tree")
file(REMOVE_RECURSE "${WORK_DIR}")

# Writes the tree of the cases for which FILTER holds (ALL, OK); returns the lines the check should print.
function(write_tree filter out_expected out_unexpected)
  file(REMOVE_RECURSE "${tree}")
  # A file in a tests folder that mirrors no folder of the table.
  file(WRITE "${tree}/tests/nothing/StrayTest.cpp" "")
  string(REPLACE "\n" ";" rows "${cases}")
  set(expected)
  set(unexpected)
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "^([^|]+)\\|([^|]+)\\|(.*)$")
      continue()
    endif()
    string(STRIP "${CMAKE_MATCH_1}" file)
    string(STRIP "${CMAKE_MATCH_2}" directive)
    string(STRIP "${CMAKE_MATCH_3}" verdict)
    if(filter STREQUAL "OK" AND NOT verdict STREQUAL "ok")
      continue()
    endif()
    file(APPEND "${tree}/${file}" "${directive}\n")
    string(REGEX MATCH "[\"<][^\">]+[\">]" shown "${directive}")
    if(verdict STREQUAL "ok")
      list(APPEND unexpected "${file}: #include ${shown}")
    else()
      list(APPEND expected "${file}: #include ${shown}|${verdict}")
    endif()
  endforeach()
  set(${out_expected} "${expected}" PARENT_SCOPE)
  set(${out_unexpected} "${unexpected}" PARENT_SCOPE)
endfunction()

function(run_check out_result out_output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

set(failures)

# Every refused include is listed with its reason, and only those.
write_tree(ALL expected unexpected)
run_check(result output)
if(result EQUAL 0)
  list(APPEND failures "the check passed a tree with wrong includes")
endif()
string(REPLACE "\n" ";" said "${output}")
foreach(entry IN LISTS expected)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 line)
  list(GET entry 1 reason)
  set(found FALSE)
  foreach(message IN LISTS said)
    string(FIND "${message}" "${line}" at)
    string(FIND "${message}" "${reason}" because)
    if(at EQUAL 0 AND because GREATER 0)
      set(found TRUE)
    endif()
  endforeach()
  if(NOT found)
    list(APPEND failures "not refused as `${reason}`: ${line}")
  endif()
endforeach()
foreach(line IN LISTS unexpected)
  string(FIND "${output}" "${line}" at)
  if(NOT at LESS 0)
    list(APPEND failures "refused, though allowed: ${line}")
  endif()
endforeach()
string(FIND "${output}" "tests/nothing/StrayTest.cpp: in no folder" at)
if(at LESS 0)
  list(APPEND failures "a test file outside the table was not refused")
endif()
list(LENGTH expected count)
math(EXPR count "${count} + 1")
string(FIND "${output}" "${count} of " at)
if(at LESS 0)
  list(APPEND failures "expected ${count} refusals in all")
endif()

# The same tree with only its allowed includes passes.
write_tree(OK expected unexpected)
file(REMOVE_RECURSE "${tree}/tests/nothing")
run_check(result clean_output)
if(NOT result EQUAL 0)
  list(APPEND failures "the allowed includes alone were refused:\n${clean_output}")
endif()

if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "${failures}\n--- what the check said:\n${output}")
endif()
message("The check refused each wrong include and passed the allowed ones")
