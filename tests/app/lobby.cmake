# Program tests of the lobby: the real game, headless, against the in-process backend, an account
# past the tutorial battles entering "MainScene".
set(lobby_scripts ${CMAKE_CURRENT_LIST_DIR}/scripts)
add_test(NAME program.lobby_entry
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets -DFRAMES=3000
          -DWORK=${CMAKE_BINARY_DIR}/test-data/lobby_entry -DFIRST_INPUT=${lobby_scripts}/title_new_player.txt
          -DACCOUNT_TOOL=$<TARGET_FILE:title_account_tool>
          -DINPUT_1=${lobby_scripts}/lobby_entry.txt
          "-DEXPECT_1=scene MainScene;window open PopupHelp;backend call UpdateInit;window open PopupNotice;backend call BackupDatas;window open PopupDailyReward;window open PopupSpecialDailyReward;backend call UpdateSuperValuePackage;window open PopupHiddenPackage;lobby page 4;lobby page 1;lobby page 3;window open GlobalPopupManager"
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
