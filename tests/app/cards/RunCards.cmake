# A returning player upgrades a card by holding the button: a first launch makes the account, the
# account tool moves it past the tutorial and gives every card pieces and gold, the first lobby
# entry of the day closes its popups; the next launch (the same day, nothing to close) opens the
# card page, a card's popup and holds the upgrade button, and its trace must hold exactly one
# "backend call Upgrade". A last launch in an offscreen window pictures the card popup.
# Inputs: GAME, CHECKER, WORK, ASSETS, FIRST_INPUT, ENTRY_INPUT, HOLD_INPUT, SHOT_INPUT, ACCOUNT_TOOL.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_game input out_var)
  execute_process(COMMAND ${GAME} --headless --trace --data-dir ${WORK}/data --assets ${ASSETS} --frames 3000
                          --input ${input} ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  message("${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the launch with ${input} exited with ${result}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

run_game(${FIRST_INPUT} first --until BattleScene)
foreach(change "tutorial;9" "pieces;40" "gold;100000")
  execute_process(COMMAND ${ACCOUNT_TOOL} ${WORK}/data/backend.db ${change} RESULT_VARIABLE changed)
  if(NOT changed EQUAL 0)
    message(FATAL_ERROR "the account tool could not set ${change}")
  endif()
endforeach()
run_game(${ENTRY_INPUT} entry)

run_game(${HOLD_INPUT} held)
set(rest "${held}")
if(NOT held MATCHES "lobby page 2")
  message(FATAL_ERROR "the hold's launch never showed the card page")
endif()
foreach(pattern "scene MainScene" "window open PopupUpgradeAndInfo" "input hold PopupUpgradeAndInfo/Button_Upgrade"
                "backend call Upgrade" "window close PopupUpgradeAndInfo")
  string(REGEX MATCH "${pattern}.*" found "${rest}")
  if(NOT found)
    message(FATAL_ERROR "the hold's trace lacks \"${pattern}\" after the lines before it")
  endif()
  string(REGEX REPLACE "^${pattern}" "" rest "${found}")
endforeach()
string(REGEX MATCHALL "backend call Upgrade" calls "${held}")
list(LENGTH calls count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "the hold sent ${count} upgrade calls, not one")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../WindowRunEnv.cmake)
execute_process(
  COMMAND ${GAME} --assets ${ASSETS} --data-dir ${WORK}/data --frames 900 --input ${SHOT_INPUT} --trace
          --screenshot ${WORK}/card_popup.png
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 360)
message("${out}${err}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the windowed launch exited with ${result}")
endif()
if(NOT out MATCHES "window open PopupUpgradeAndInfo")
  message(FATAL_ERROR "the windowed launch did not open the card popup")
endif()
if(NOT out MATCHES "window ([0-9]+)x([0-9]+)")
  message(FATAL_ERROR "the game did not report its window")
endif()
# The dimmed lobby beside the popup, the popup's frame, its upgrade button and the card's frame.
execute_process(COMMAND ${CHECKER} ${WORK}/card_popup.png ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}
                        5,640 360,1200 520,140 200,900
                RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the screenshot failed its check")
endif()
message("cards run passed")
