# Program tests of the lobby: the real game, headless, against the in-process backend, an account
# past the tutorial battles entering "MainScene".
set(lobby_scripts ${CMAKE_CURRENT_LIST_DIR}/scripts)
add_test(NAME program.lobby_entry
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets -DFRAMES=3000
          -DWORK=${CMAKE_BINARY_DIR}/test-data/lobby_entry -DFIRST_INPUT=${lobby_scripts}/title_new_player.txt
          -DACCOUNT_TOOL=$<TARGET_FILE:title_account_tool>
          -DINPUT_1=${lobby_scripts}/lobby_entry.txt
          "-DEXPECT_1=scene MainScene;window open PopupHelp;backend call UpdateInit;window open PopupNotice;backend call BackupDatas;window open PopupDailyReward;window open PopupSpecialDailyReward;window open PopupSpecialDailyRewardGetItem;window close PopupSpecialDailyRewardGetItem;backend call UpdateSuperValuePackage;window open PopupHiddenPackage;lobby page 4;lobby page 1;lobby page 3;window open GlobalPopupManager"
          -DINPUT_2=${lobby_scripts}/lobby_again.txt
          "-DEXPECT_2=scene MainScene;window open MainRootPanel;window open GlobalPopupManager"
          "-DREJECT_2=backend call UpdateInit;window open PopupNotice;window open PopupDailyReward"
          -P ${CMAKE_CURRENT_LIST_DIR}/lobby/RunLobby.cmake)
set_tests_properties(program.lobby_entry PROPERTIES TIMEOUT 300 PASS_REGULAR_EXPRESSION "lobby run passed")

add_test(NAME program.lobby_screenshot
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DCHECKER=$<TARGET_FILE:png_check>
          -DASSETS=${PROJECT_SOURCE_DIR}/assets -DWORK=${CMAKE_BINARY_DIR}/test-data/lobby_screenshot
          -DFIRST_INPUT=${lobby_scripts}/title_new_player.txt -DINPUT=${lobby_scripts}/lobby_screenshot.txt
          -DACCOUNT_TOOL=$<TARGET_FILE:title_account_tool>
          ${window_sanitizer_args}
          -P ${CMAKE_CURRENT_LIST_DIR}/lobby/RunLobbyScreenshot.cmake)
set_tests_properties(program.lobby_screenshot PROPERTIES TIMEOUT 300 PASS_REGULAR_EXPRESSION "lobby screenshot passed")

# The lobby's tutorial hand-overs, each from an account moved to a tutorial step: at 7 the overlay
# shows the reverse copy, whose press starts the tutorial's reverse battle; at 4 the card-page
# copy moves the lobby to the card page and explains the deck once the page has landed.
function(add_lobby_tutorial_run name step input expect)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets -DFRAMES=3000
            -DWORK=${CMAKE_BINARY_DIR}/test-data/${name} -DFIRST_INPUT=${lobby_scripts}/title_new_player.txt
            -DACCOUNT_TOOL=$<TARGET_FILE:title_account_tool> "-DACCOUNT_CHANGE=tutorial ${step}"
            -DINPUT_1=${lobby_scripts}/${input} "-DEXPECT_1=${expect}" "-DCOUNT_1=${ARGN}"
            -P ${CMAKE_CURRENT_LIST_DIR}/lobby/RunLobby.cmake)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 PASS_REGULAR_EXPRESSION "lobby run passed")
endfunction()
add_lobby_tutorial_run(program.lobby_tutorial 7 lobby_tutorial_reverse.txt
  "scene MainScene;window close PopupSpecialDailyReward;window open TutorialManager;tutorial step 39 ClickReverseButton;backend call StartReverseBattle;scene BattleScene")
add_lobby_tutorial_run(program.lobby_tutorial_cards 4 lobby_tutorial_cards.txt
  "scene MainScene;window open TutorialManager;tutorial step 23 ClickCardSettingButton;lobby page 2;tutorial step 24 CardSettingInfoDeck"
  "tutorial step 24 CardSettingInfoDeck=1")

# The overlay's reverse step (39) over the main page in an offscreen window: the reverse copy in
# its own colour above the dark cover, the battle entrance dimmed beneath it, the message box.
add_test(NAME program.lobby_tutorial_screenshot
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DCHECKER=$<TARGET_FILE:png_check>
          -DASSETS=${PROJECT_SOURCE_DIR}/assets -DWORK=${CMAKE_BINARY_DIR}/test-data/lobby_tutorial_screenshot
          -DFIRST_INPUT=${lobby_scripts}/title_new_player.txt -DINPUT=${lobby_scripts}/lobby_tutorial_screenshot.txt
          -DACCOUNT_TOOL=$<TARGET_FILE:title_account_tool> -DTUTORIAL=7 "-DSHOWN=tutorial step 39 ClickReverseButton"
          "-DPOINTS=60,250=339999;360,210;360,880;600,600"
          ${window_sanitizer_args}
          -P ${CMAKE_CURRENT_LIST_DIR}/lobby/RunLobbyScreenshot.cmake)
set_tests_properties(program.lobby_tutorial_screenshot PROPERTIES TIMEOUT 300
                     PASS_REGULAR_EXPRESSION "lobby screenshot passed")

# The first versus match from the lobby: a player at the versus level opens the versus lobby and
# presses the battle button; the search reads the board around the player, the opponent's data
# and starts the battle.
add_test(NAME program.pvp_first_match
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets -DFRAMES=4000
          -DWORK=${CMAKE_BINARY_DIR}/test-data/pvp_first_match -DFIRST_INPUT=${lobby_scripts}/title_new_player.txt
          -DACCOUNT_TOOL=$<TARGET_FILE:title_account_tool> "-DACCOUNT_CHANGE=statistic PlayerLevel 7;currency PV 3"
          -DINPUT_1=${lobby_scripts}/pvp_first_match.txt
          "-DEXPECT_1=scene MainScene;window open PopupPVP;backend call GetLeaderBoard ;backend call GetLeaderBoardAroundPlayer;backend call GetEnemyUserData;backend call StartPVPBattle;scene BattleScene"
          -P ${CMAKE_CURRENT_LIST_DIR}/lobby/RunLobby.cmake)
set_tests_properties(program.pvp_first_match PROPERTIES TIMEOUT 300 PASS_REGULAR_EXPRESSION "lobby run passed")

# The versus lobby in an offscreen window once its season board has loaded the bots: the profile
# panel, a board row, the ticket button and the battle button all drawn, each in its own colour.
add_test(NAME program.pvp_screenshot
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DCHECKER=$<TARGET_FILE:png_check>
          -DASSETS=${PROJECT_SOURCE_DIR}/assets -DWORK=${CMAKE_BINARY_DIR}/test-data/pvp_screenshot
          -DFIRST_INPUT=${lobby_scripts}/title_new_player.txt -DINPUT=${lobby_scripts}/pvp_screenshot.txt
          -DACCOUNT_TOOL=$<TARGET_FILE:title_account_tool> "-DACCOUNT_CHANGE=statistic PlayerLevel 7" -DFRAMES=1500
          "-DSHOWN=backend answer GetLeaderBoard [^\n]*ok"
          "-DPOINTS=210,1030;371,629=474D61;575,70=C75238;158,98=3D9E52"
          ${window_sanitizer_args}
          -P ${CMAKE_CURRENT_LIST_DIR}/lobby/RunLobbyScreenshot.cmake)
set_tests_properties(program.pvp_screenshot PROPERTIES TIMEOUT 600 PASS_REGULAR_EXPRESSION "lobby screenshot passed")
