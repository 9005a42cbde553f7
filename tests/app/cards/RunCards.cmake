# A returning player upgrades a card by holding the button: a first launch makes the account, the
# account tool moves it past the tutorial and gives every card pieces and gold, the first lobby
# entry of the day closes its popups; the next launch (the same day, nothing to close) opens the
# card page, a card's popup and holds the upgrade button, and its trace must hold exactly one
# "backend call Upgrade". A last launch in an offscreen window pictures the card popup.
# Inputs: GAME, CHECKER, WORK, ASSETS, FIRST_INPUT, ENTRY_INPUT, HOLD_INPUT, SHOT_INPUT, ACCOUNT_TOOL.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

include(${CMAKE_CURRENT_LIST_DIR}/../ReturningPlayer.cmake)

run_game(${FIRST_INPUT} first --until BattleScene)
account_tool(tutorial 9)
account_tool(pieces 40)
account_tool(gold 100000)
run_game(${ENTRY_INPUT} entry)

run_game(${HOLD_INPUT} held)
if(NOT held MATCHES "lobby page 2")
  message(FATAL_ERROR "the hold's launch never showed the card page")
endif()
expect_in_order("${held}" "scene MainScene" "window open PopupUpgradeAndInfo"
                "input hold PopupUpgradeAndInfo/Button_Upgrade" "backend call Upgrade" "window close PopupUpgradeAndInfo")
expect_count("${held}" "backend call Upgrade" 1)

include(${CMAKE_CURRENT_LIST_DIR}/../WindowRunEnv.cmake)
# The dimmed lobby beside the popup, the popup's frame, its upgrade button and the card's frame;
# the card and its skill drawn as pictures.
window_shot(${SHOT_INPUT} ${WORK}/card_popup.png "window open PopupUpgradeAndInfo" 5,640 360,1200 520,140 200,900 --icons)
message("cards run passed")
