# A returning player edits a deck: a first launch makes the account, the account tool moves it
# past the tutorial and gives it the members of a synergy, the first lobby entry of the day closes
# its popups; the next launch clears the first deck place and leaves the card page, and its trace
# must hold exactly one "backend call UpdateDeck"; the backend then holds the cleared deck, which
# the next login reads. Two last launches in an offscreen window picture the deck and synergy tabs.
# Inputs: GAME, CHECKER, WORK, ASSETS, FIRST_INPUT, ENTRY_INPUT, EDIT_INPUT, DECK_SHOT_INPUT,
# SYNERGY_SHOT_INPUT, ACCOUNT_TOOL.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

include(${CMAKE_CURRENT_LIST_DIR}/../ReturningPlayer.cmake)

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
expect_in_order("${edited}" "scene MainScene" "input tap Button_CardSetting" "input tap Obj_CardDetail_0/Button_Clear"
                "input tap Button_Main" "backend call UpdateDeck" "lobby page 3")
expect_count("${edited}" "backend call UpdateDeck" 1)
account_tool(show Deck)
if(NOT tool_out MATCHES "Deck = {\"0\":\\[0,")
  message(FATAL_ERROR "the backend does not hold the cleared deck: ${tool_out}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../WindowRunEnv.cmake)
# The new login shows the cleared deck place: the picture's deck is the backend's. The card faces
# are pictures, not boxes.
window_shot(${DECK_SHOT_INPUT} ${WORK}/deck_tab.png "lobby page 2" --icons)
window_shot(${SYNERGY_SHOT_INPUT} ${WORK}/synergy_tab.png "lobby page 2" --icons)
message("decks run passed")
