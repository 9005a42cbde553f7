# The battle's stage result drawn in an offscreen window (SDL's offscreen video driver): a clear
# with its stars lit and its reward cells filled; png_check then finds it not blank, with a lit
# star, the Next and Lobby buttons and the dimmed screen behind the window in their own colours.
add_executable(result_screenshots ${CMAKE_CURRENT_LIST_DIR}/results/ResultScreenshots.cpp)
target_link_libraries(result_screenshots PRIVATE battle_screens engine_sdl PkgConfig::SDL2)
add_test(NAME program.result_screenshots
  COMMAND result_screenshots ${PROJECT_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/test-data/result_screenshots)
brackmoor_window_test(program.result_screenshots)
set_tests_properties(program.result_screenshots PROPERTIES FIXTURES_SETUP result_screenshot)
add_test(NAME program.result_screenshot_check
  COMMAND png_check ${CMAKE_BINARY_DIR}/test-data/result_screenshots/stage_result.png 388 691
          --icons 360,925 570,300 150,300 30,30)
set_tests_properties(program.result_screenshot_check PROPERTIES FIXTURES_REQUIRED result_screenshot)

# Battles of the real game played on through their result windows, headless, twice each with the
# same trace (tests/app/results/RunResultFlow.cmake). Stage 5's first clear gives a chest: opened,
# the rewards doubled by a watched video (the server adds one opening), the second chest opened,
# Next into stage 6; the same stage lost: the continue offer declined, the first defeat's gift,
# the defeat's result and its way to the lobby.
set(result_flow -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets -DSEED=5
    -DTUTORIAL_SCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/title_new_player.txt -DTITLE_TOOL=$<TARGET_FILE:title_account_tool>)
function(add_result_flow name script)
  cmake_parse_arguments(flow "" "START;FRAMES" "ARGS;EXPECT;REJECT;COUNT" ${ARGN})
  if(NOT flow_FRAMES)
    set(flow_FRAMES 6000)
  endif()
  # Each run may take a second per 100 frames under the sanitizers.
  math(EXPR run_timeout "${flow_FRAMES} / 100 + 60")
  math(EXPR test_timeout "${run_timeout} * 3")
  add_test(NAME program.results_${name}
    COMMAND ${CMAKE_COMMAND} ${result_flow} -DWORK=${CMAKE_BINARY_DIR}/test-data/results_${name}
            -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/${script} -DSTART=${flow_START}
            -DFRAMES=${flow_FRAMES} -DRUN_TIMEOUT=${run_timeout} ${flow_ARGS}
            "-DEXPECT=${flow_EXPECT}" "-DREJECT=${flow_REJECT}" "-DCOUNT=${flow_COUNT}"
            -P ${CMAKE_CURRENT_LIST_DIR}/results/RunResultFlow.cmake)
  set_tests_properties(program.results_${name} PROPERTIES TIMEOUT ${test_timeout} PASS_REGULAR_EXPRESSION "result flow passed")
endfunction()

add_result_flow(stage_double results_stage_double.txt START stage:1005
  ARGS -DSTAGES=1001,1002,1003,1004 -DENV=BRACKMOOR_ADS_OUTCOME=rewarded
  EXPECT "battle end Stage Clear stars=3" "backend call EndBattle" "window open PopupStageResult"
         "input tap RewardSlot_3" "backend call OpenStageChest" "window open PopupGotcha" "window close PopupGotcha"
         "input tap Button_GetRewardDouble" "backend call GetRewardDouble" "backend answer GetRewardDouble"
         "input tap RewardSlot_3" "backend call OpenStageChest" "window open PopupGotcha"
         "input tap Button_Next" "backend call StartStageBattle" "scene BattleScene" "battle start Stage 1006"
  COUNT "backend call GetRewardDouble=1" "backend call OpenStageChest=2")
# Seed 3: the backend deals a battle the shaman loses with nothing summoned (seed 5's survives; seed 1's fail chest brings a fourth card).
add_result_flow(stage_loss results_stage_loss.txt START stage:1005
  ARGS -DSTAGES=1001,1002,1003,1004 -DSEED=3
  EXPECT "window open PopupContinueGame" "input tap PopupContinueGame/Button_Close" "battle defeat Stage"
         "battle end Stage Fail stars=0" "backend call EndBattle" "backend call OpenFirstFailChest"
         "window open PopupGotcha" "window open PopupStageResult" "input tap PopupStageResult/Button_Lobby"
         "scene MainScene"
  REJECT "backend call ContinueGameWithGem" "defeat continue" "backend call OpenStageChest" "backend call GetRewardDouble")

# Reverse stage 5's first clear gives a chest: Retry waits for it, then starts the stage again.
# The Tuesday dungeon's reward leaves at once, to the lobby; endless waves lost, retried.
add_result_flow(reverse_retry results_reverse_retry.txt START reverse:11005 FRAMES 6700
  ARGS -DSTAGES=1001,1002,1003,1004,1005,11001,11002,11003,11004
  EXPECT "battle end Reverse Clear stars=3" "backend call EndReverseBattle" "window open PopupReverseResult"
         "input tap PopupReverseResult/Button_Retry" "input tap RewardSlot_3" "backend call OpenReverseChest"
         "window open PopupGotcha" "input tap PopupReverseResult/Button_Retry" "backend call StartReverseBattle"
         "scene BattleScene" "battle start Reverse 11005"
  COUNT "backend call OpenReverseChest=1" "backend call StartReverseBattle=2")
add_result_flow(dungeon_lobby results_dungeon_lobby.txt START dungeon:1020 ARGS -DLEVEL=7
  EXPECT "battle end DailyDungeon Clear stars=3" "backend call EndDailyDungeonBattle"
         "window open PopupDailyDungeonResult" "input tap PopupDailyDungeonResult/Button_Lobby" "scene MainScene"
  REJECT "backend call OpenDailyDungeonChest")
add_result_flow(endless_retry results_endless_retry.txt START endless ARGS -DLEVEL=7
  EXPECT "battle defeat InfiniteWave" "battle end InfiniteWave Fail" "backend call EndInfiniteWaveBattle"
         "window open PopupInfiniteWaveResult" "input tap PopupInfiniteWaveResult/Button_Retry"
         "backend call StartInfiniteWaveBattle" "scene BattleScene" "battle start InfiniteWave"
  COUNT "backend call StartInfiniteWaveBattle=2")

# A versus battle the player lets the opponent win: the start information and the four rounds'
# banners open and close by themselves, the end call, the result and its way to the lobby.
add_result_flow(pvp results_pvp_idle.txt START pvp FRAMES 10600 ARGS -DLEVEL=7
  EXPECT "backend call GetEnemyUserData" "backend call StartPVPBattle" "scene BattleScene" "battle start PVP"
         "window open PopupPVPStartInfo" "window close PopupPVPStartInfo"
         "battle wave 1" "window open PopupPVPRound" "window close PopupPVPRound"
         "battle wave 2" "window open PopupPVPRound" "window close PopupPVPRound"
         "battle wave 3" "window open PopupPVPRound" "window close PopupPVPRound"
         "battle wave 4" "window open PopupPVPRound" "window close PopupPVPRound"
         "battle end PVP Fail" "battle opponent shaman win" "backend call EndPVPBattle" "window open PopupPVPResult"
         "input tap PopupPVPResult/Button_Close" "scene MainScene"
  COUNT "window open PopupPVPStartInfo=1" "window open PopupPVPRound=4" "backend call EndPVPBattle=1")

# A new player from the title through the three tutorial battles: the overlay's steps in each, the
# summons and the skill they make, the drag lesson's automatic drag, each result's tutorial deck
# and progress, Next twice and Lobby into the lobby.
add_result_flow(tutorial_battles results_tutorial_battles.txt FRAMES 11000
  EXPECT "scene BattleScene" "battle start Stage 1001" "window open TutorialManager" "tutorial step 1 WelcomeBattle"
         "tutorial step 4 SelectAttacker" "tutorial step 5 CreateAttacker" "tutorial step 6 FinishSummon"
         "battle summon 2000001#1 at (0,2)" "battle wave 1" "tutorial step 7 MonsterCount"
         "tutorial step 9 MainCharacterInfo" "battle move 2000001#1 (0,2)->(0,-1)" "tutorial step 43 MoveSuccess"
         "tutorial step 44 UpgradeSummonTouchOnBattle" "tutorial step 45 UpgradeButtonTouchOnBattle"
         "battle end Stage Clear" "window open PopupStageResult" "backend call UpdateDeck" "backend call UpdateTutorial"
         "input tap PopupStageResult/Button_Next" "backend call StartStageBattle" "battle start Stage 1002"
         "tutorial step 11 SelectTanker" "tutorial step 12 CreateTanker" "tutorial step 13 SelectHelper"
         "tutorial step 14 CreateHelper" "battle summon 1000001#1 at (0,4)" "battle summon 3000001#2 at (0,3)"
         "battle end Stage Clear" "backend call UpdateDeck" "backend call UpdateTutorial"
         "input tap PopupStageResult/Button_Next" "battle start Stage 1003" "tutorial step 16 SelectBasicSkill"
         "tutorial step 17 SelectGroundSkill" "tutorial step 18 SelectGround" "tutorial step 19 UseGroundSkill"
         "battle skill 1003 at (1,4)" "tutorial step 20 QuicklyMode" "battle end Stage Clear"
         "backend call UpdateTutorial" "input tap PopupStageResult/Button_Lobby" "scene MainScene"
  REJECT "battle defeat" "battle end Stage Fail"
  COUNT "backend call UpdateDeck=2" "backend call UpdateTutorial=3" "backend call StartStageBattle=3")
# The first battle's drag lesson taken by the player: run for fewer frames than the automatic drag
# waits, so the move traced is the player's.
add_result_flow(tutorial_drag results_tutorial_drag.txt FRAMES 1200
  EXPECT "tutorial step 9 MainCharacterInfo" "input dragworld 0 2 0 -1" "battle move 2000001#1 (0,2)->(0,-1)"
         "tutorial step 43 MoveSuccess" "tutorial step 44 UpgradeSummonTouchOnBattle"
         "tutorial step 45 UpgradeButtonTouchOnBattle" "battle wave 2"
  COUNT "battle move=1")

# The same stage 5 won through brackmoor-server behind a proxy that loses the first end call's
# answer: the end is sent again under its call id and answered from the reply cache, so the
# player gets the result popup and its chest once, never the lobby.
add_executable(lost_end_answer_check ${CMAKE_CURRENT_LIST_DIR}/results/LostEndAnswerCheck.cpp)
target_link_libraries(lost_end_answer_check PRIVATE PkgConfig::LIBPQ nlohmann_json::nlohmann_json Threads::Threads)
add_test(NAME program.results_lost_end_answer
  COMMAND lost_end_answer_check $<TARGET_FILE:brackmoor> $<TARGET_FILE:brackmoor-server> $<TARGET_FILE:title_account_tool>
          ${PROJECT_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/test-data/results_lost_end_answer
          ${CMAKE_CURRENT_LIST_DIR}/scripts/title_new_player.txt ${CMAKE_CURRENT_LIST_DIR}/scripts/results_lost_end_answer.txt)
# Run alone: the game sends a call again after five seconds of its own fast headless frames, so
# a replay slowed by other tests changes how many sends meet the lost answer.
set_tests_properties(program.results_lost_end_answer PROPERTIES TIMEOUT 400 RUN_SERIAL TRUE PASS_REGULAR_EXPRESSION "lost end answer check passed")
