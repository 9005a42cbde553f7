# A returning player edits a deck: a first launch makes the account, the account tool moves it
# past the tutorial and gives it the members of a synergy, the first lobby entry of the day closes
# its popups; the next launch clears the first deck place and leaves the card page, and its trace
# must hold exactly one "backend call UpdateDeck"; the backend then holds the cleared deck, which
# the next login reads. Two last launches in an offscreen window picture the deck and synergy tabs.
# Inputs: GAME, CHECKER, WORK, ASSETS, FIRST_INPUT, ENTRY_INPUT, EDIT_INPUT, DECK_SHOT_INPUT,
# SYNERGY_SHOT_INPUT, ACCOUNT_TOOL.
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

function(account_tool)
  execute_process(COMMAND ${ACCOUNT_TOOL} ${WORK}/data/backend.db ${ARGN} RESULT_VARIABLE changed
                  OUTPUT_VARIABLE out)
  if(NOT changed EQUAL 0)
    message(FATAL_ERROR "the account tool could not do ${ARGN}")
  endif()
  set(tool_out "${out}" PARENT_SCOPE)
endfunction()

run_game(${FIRST_INPUT} first --until BattleScene)
account_tool(tutorial 9)
# The members of "Hunting Party" and "Grove Guard", for the synergy tab's picture.
foreach(card 2000001 2000002 1000001 3000001)
  account_tool(card ${card} 20)
endforeach()
run_game(${ENTRY_INPUT} entry)

account_tool(show Deck)
if(NOT tool_out MATCHES "Deck = {\"0\":\\[([0-9]+),")
  message(FATAL_ERROR "no first deck before the edit: ${tool_out}")
endif()
if(CMAKE_MATCH_1 EQUAL 0)
  message(FATAL_ERROR "the first deck place is empty before the edit")
endif()

run_game(${EDIT_INPUT} edited)
set(rest "${edited}")
foreach(pattern "scene MainScene" "input tap Button_CardSetting" "input tap Obj_CardDetail_0/Button_Clear"
                "input tap Button_Main" "backend call UpdateDeck" "lobby page 3")
  string(REGEX MATCH "${pattern}.*" found "${rest}")
  if(NOT found)
    message(FATAL_ERROR "the edit's trace lacks \"${pattern}\" after the lines before it")
  endif()
  string(REGEX REPLACE "^${pattern}" "" rest "${found}")
endforeach()
string(REGEX MATCHALL "backend call UpdateDeck" calls "${edited}")
list(LENGTH calls count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "the edit sent ${count} deck saves, not one")
endif()
account_tool(show Deck)
if(NOT tool_out MATCHES "Deck = {\"0\":\\[0,")
  message(FATAL_ERROR "the backend does not hold the cleared deck: ${tool_out}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../WindowRunEnv.cmake)
foreach(shot "deck;${DECK_SHOT_INPUT};BattleDeck" "synergy;${SYNERGY_SHOT_INPUT};SynergyListCell")
  list(GET shot 0 name)
  list(GET shot 1 input)
  execute_process(
    COMMAND ${GAME} --assets ${ASSETS} --data-dir ${WORK}/data --frames 900 --input ${input} --trace
            --screenshot ${WORK}/${name}_tab.png
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  message("${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the windowed launch for the ${name} tab exited with ${result}")
  endif()
  # The new login shows the cleared deck place: the picture's deck is the backend's.
  if(NOT out MATCHES "lobby page 2")
    message(FATAL_ERROR "the windowed launch for the ${name} tab never showed the card page")
  endif()
  if(NOT out MATCHES "window ([0-9]+)x([0-9]+)")
    message(FATAL_ERROR "the game did not report its window")
  endif()
  execute_process(COMMAND ${CHECKER} ${WORK}/${name}_tab.png ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} RESULT_VARIABLE checked)
  if(NOT checked EQUAL 0)
    message(FATAL_ERROR "the ${name} tab's screenshot failed its check")
  endif()
endforeach()
message("decks run passed")
