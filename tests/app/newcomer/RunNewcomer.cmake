# scripts/newcomer as scripts/run plays it without a display: a new player's first minutes in an
# offscreen window, its headline lines printed and its screenshots written. The run must end in the
# lobby after the tutorial battles, every headline EXPECT (";"-separated) printed, no sprite drawn
# without its picture, and each screenshot of a battle or the lobby a window-sized picture that
# shows icons.
# Inputs: SCRIPT (scripts/newcomer), BUILD (the build folder), WORK (its folder of screenshots),
# CHECKER (png_check), EXPECT.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${SCRIPT} ${BUILD} ${WORK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 840)
message("${out}${err}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the newcomer run failed with ${result}")
endif()
foreach(expected ${EXPECT})
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "the newcomer run did not print '${expected}'")
  endif()
endforeach()
if(NOT out MATCHES "window ([0-9]+)x([0-9]+)")
  message(FATAL_ERROR "the newcomer run opened no window")
endif()
set(width ${CMAKE_MATCH_1})
set(height ${CMAKE_MATCH_2})
if(NOT out MATCHES "screenshots and the whole trace in ${WORK}")
  message(FATAL_ERROR "the newcomer run did not name its folder")
endif()
file(GLOB shots ${WORK}/*.png)
list(LENGTH shots count)
if(count LESS 6)
  message(FATAL_ERROR "the newcomer run wrote ${count} screenshots")
endif()
foreach(kind TitleScene BattleScene MainScene)
  file(GLOB of_kind ${WORK}/*-${kind}.png)
  if(NOT of_kind)
    message(FATAL_ERROR "no screenshot of ${kind}")
  endif()
endforeach()
# The battles and the lobby show drawn icons (the title is a dark screen of words).
foreach(shot ${shots})
  if(shot MATCHES "TitleScene")
    continue()
  endif()
  execute_process(COMMAND ${CHECKER} ${shot} ${width} ${height} --icons RESULT_VARIABLE checked)
  if(NOT checked EQUAL 0)
    message(FATAL_ERROR "the screenshot ${shot} failed its check")
  endif()
endforeach()
message("newcomer run passed")
