# Program tests of the stage selection: the real game, headless, against the in-process backend;
# an account past the tutorial battles with a 3-star first stage (and reverse stage) enters
# "MainScene". Each account plays three launches: a stage pressed with no hearts, an auto clear,
# and a battle started with an item.
set(stage_scripts ${CMAKE_CURRENT_LIST_DIR}/scripts)
add_test(NAME program.stage_select
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets -DFRAMES=2400
          -DWORK=${CMAKE_BINARY_DIR}/test-data/stage_select -DFIRST_INPUT=${stage_scripts}/title_new_player.txt
          -DACCOUNT_TOOL=$<TARGET_FILE:title_account_tool> "-DACCOUNT_CHANGE=stage 1001 3"
          "-DACCOUNT_CHANGE_1=hearts 0" -DINPUT_1=${stage_scripts}/stage_no_hearts.txt
          "-DEXPECT_1=scene MainScene;window open PopupPrepareStage;window open PopupHeartRecharge"
          "-DCOUNT_1=backend call StartStageBattle=0;window open PopupStageStart=0"
          "-DACCOUNT_CHANGE_2=hearts 30" -DINPUT_2=${stage_scripts}/stage_auto_clear.txt
          "-DEXPECT_2=scene MainScene;window open PopupStageStart;window open PopupAutoClear;backend call StageAutoClear;window open PopupAutoClearResult"
          "-DACCOUNT_CHANGE_3=userdata StageItem '{\"1\":1}'" -DINPUT_3=${stage_scripts}/stage_start.txt
          "-DEXPECT_3=scene MainScene;window open PopupPrepareStage;window open PopupStageStart;backend call StartStageBattle;scene BattleScene"
          -P ${CMAKE_CURRENT_LIST_DIR}/lobby/RunLobby.cmake)
set_tests_properties(program.stage_select PROPERTIES TIMEOUT 400 PASS_REGULAR_EXPRESSION "lobby run passed")

# The reverse mode opens at the settings' ReverseOpenStage (5): the Easy records reach stage 5.
add_test(NAME program.reverse_select
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets -DFRAMES=2400
          -DWORK=${CMAKE_BINARY_DIR}/test-data/reverse_select -DFIRST_INPUT=${stage_scripts}/title_new_player.txt
          -DACCOUNT_TOOL=$<TARGET_FILE:title_account_tool> "-DACCOUNT_CHANGE=stage 1004 3;stage 11001 3"
          "-DACCOUNT_CHANGE_1=hearts 0" -DINPUT_1=${stage_scripts}/reverse_no_hearts.txt
          "-DEXPECT_1=scene MainScene;window open PopupPrepareReverse;window open PopupHeartRecharge"
          "-DCOUNT_1=backend call StartReverseBattle=0;window open PopupReverseStart=0"
          "-DACCOUNT_CHANGE_2=hearts 30" -DINPUT_2=${stage_scripts}/reverse_auto_clear.txt
          "-DEXPECT_2=scene MainScene;window open PopupReverseStart;window open PopupAutoClear;backend call ReverseAutoClear;window open PopupAutoClearResult"
          "-DACCOUNT_CHANGE_3=userdata StageItem '{\"3\":1}'" -DINPUT_3=${stage_scripts}/reverse_start.txt
          "-DEXPECT_3=scene MainScene;window open PopupPrepareReverse;window open PopupReverseStart;backend call StartReverseBattle;scene BattleScene"
          -P ${CMAKE_CURRENT_LIST_DIR}/lobby/RunLobby.cmake)
set_tests_properties(program.reverse_select PROPERTIES TIMEOUT 400 PASS_REGULAR_EXPRESSION "lobby run passed")

