# Program tests of the stage selection: the real game, headless, against the in-process backend;
# an account past the tutorial battles with a 3-star first stage (and reverse stage) enters
# "MainScene". Each account plays three launches: a stage pressed with no hearts, an auto clear,
# and a battle started with an item held. The runs are seeded: an auto clear may draw a chest, owed at
# the next entry, so its reward must be the same each run.
set(stage_scripts ${CMAKE_CURRENT_LIST_DIR}/scripts)

# One mode's test: its scripts are <mode>_no_hearts, <mode>_auto_clear and <mode>_start; CHAPTERS,
# START, BEGIN and SWEEP name its chapter popup, start popup, start call and auto-clear call.
function(stage_select_test mode records item CHAPTERS START BEGIN SWEEP)
  add_test(NAME program.${mode}_select
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets -DFRAMES=2400
            -DWORK=${CMAKE_BINARY_DIR}/test-data/${mode}_select -DSEED=7 -DFIRST_INPUT=${stage_scripts}/title_new_player.txt
            -DACCOUNT_TOOL=$<TARGET_FILE:title_account_tool> "-DACCOUNT_CHANGE=${records}"
            "-DACCOUNT_CHANGE_1=hearts 0" -DINPUT_1=${stage_scripts}/${mode}_no_hearts.txt
            "-DEXPECT_1=scene MainScene;window open ${CHAPTERS};window open PopupHeartRecharge"
            "-DCOUNT_1=backend call ${BEGIN}=0;window open ${START}=0"
            "-DACCOUNT_CHANGE_2=hearts 30" -DINPUT_2=${stage_scripts}/${mode}_auto_clear.txt
            "-DEXPECT_2=scene MainScene;window open ${START};window open PopupAutoClear;backend call ${SWEEP};window open PopupAutoClearResult"
            "-DACCOUNT_CHANGE_3=userdata StageItem '{\"${item}\":1}'" -DINPUT_3=${stage_scripts}/${mode}_start.txt
            "-DEXPECT_3=scene MainScene;window open ${CHAPTERS};window open ${START};backend call ${BEGIN};scene BattleScene"
            -P ${CMAKE_CURRENT_LIST_DIR}/lobby/RunLobby.cmake)
  set_tests_properties(program.${mode}_select PROPERTIES TIMEOUT 400 PASS_REGULAR_EXPRESSION "lobby run passed")
endfunction()

stage_select_test(stage "stage 1001 3" 1 PopupPrepareStage PopupStageStart StartStageBattle StageAutoClear)
# The reverse mode opens at the settings' ReverseOpenStage (5): the Easy records reach stage 5.
stage_select_test(reverse "stage 1004 3;stage 11001 3" 3 PopupPrepareReverse PopupReverseStart StartReverseBattle
                  ReverseAutoClear)

# The stage start popup of stage 5 drawn in an offscreen window (SDL's offscreen video driver, no
# display needed).
add_executable(stage_start_screenshot ${CMAKE_CURRENT_LIST_DIR}/stage/StageStartScreenshot.cpp)
target_link_libraries(stage_start_screenshot PRIVATE lobby engine_sdl PkgConfig::SDL2)
add_test(NAME program.stage_start_screenshot
  COMMAND stage_start_screenshot ${PROJECT_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/test-data/stage_start_screenshot)
brackmoor_window_test(program.stage_start_screenshot)
