# The profile of a returning player: a first launch makes the account, the account tool moves it
# past the tutorial and gives it beads and gems, the first lobby entry of the day closes its
# popups; the next launch upgrades Heart with beads (exactly one "backend call
# ShamanUpgradeWithBead") and buys and wears colour 2 of the basic skin on the skin tab; a new
# login's profile shows both. A last launch in an offscreen window pictures the profile.
# Inputs: GAME, CHECKER, WORK, ASSETS, FIRST_INPUT, ENTRY_INPUT, UPGRADE_INPUT, AGAIN_INPUT,
# SHOT_INPUT, ACCOUNT_TOOL.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

include(${CMAKE_CURRENT_LIST_DIR}/../ReturningPlayer.cmake)

run_game(${FIRST_INPUT} first --until BattleScene)
account_tool(tutorial 9)
account_tool(currency UB 100)
account_tool(currency FC 5000)
run_game(${ENTRY_INPUT} entry)

run_game(${UPGRADE_INPUT} upgraded)
expect_in_order("${upgraded}" "scene MainScene" "window open PopupUserProfile" "profile open Shaman_Basic_S1 heart 0"
                "window open PopupAskShamanUpgrade" "backend call ShamanUpgradeWithBead"
                "window close PopupAskShamanUpgrade" "window open PopupSelectSkinColor" "backend call BuySkinColor"
                "backend call ApplySkin" "window close PopupSelectSkinColor" "window close PopupUserProfile")
expect_count("${upgraded}" "backend call ShamanUpgradeWithBead" 1)
expect_count("${upgraded}" "backend call BuySkinColor" 1)

run_game(${AGAIN_INPUT} again)
expect_in_order("${again}" "scene MainScene" "window open PopupUserProfile" "profile open Shaman_Basic_S2 heart 1")

include(${CMAKE_CURRENT_LIST_DIR}/../WindowRunEnv.cmake)
window_shot(${SHOT_INPUT} ${WORK}/profile.png "profile open Shaman_Basic_S2" ${POINTS})
message("profile run passed")
