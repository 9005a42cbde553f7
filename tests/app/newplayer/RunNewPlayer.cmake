# A new player's tutorial, launch after launch on one data folder (MODE headless, or window: every
# launch after the battles in an offscreen window). The first launch plays the title and the three
# tutorial battles into the lobby; each later one enters the lobby at the progress the last left.
# Between the lessons, the account tool stands for the stages a player plays that teach nothing new
# (the first chapter's stages past the tutorial's). In the window, the profile lesson (35) and the
# Normal tab's lesson (42) are pictured over their popups: the lesson's message is drawn there
# undimmed (its panel colour beside its text), from a copy of the data folder, so the launch that
# plays on finds the account as it was.
# Inputs: GAME, ASSETS, WORK, SCRIPTS, ACCOUNT_TOOL, CHECKER, MODE; in the sanitizer build PRELOAD
# and LSAN_SUPPRESSIONS (tests/app/WindowRunEnv.cmake).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/../ReturningPlayer.cmake)
# The in-process backend's rolls (the gift's cards) come from the seed, the same in both modes.
set(seed --seed 5)

# A launch of the mode, `frames` long (the window's run in real time: no longer than its script
# needs); its trace goes to out_var.
function(launch input frames out_var)
  if(MODE STREQUAL "window")
    execute_process(COMMAND ${GAME} --assets ${ASSETS} --data-dir ${WORK}/data --frames ${frames} --input ${input}
                            --trace ${seed}
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 360)
    message("${out}${err}")
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "the windowed launch with ${input} exited with ${result}")
    endif()
    set(${out_var} "${out}" PARENT_SCOPE)
  else()
    run_game(${input} out ${seed} --frames ${frames})
    set(${out_var} "${out}" PARENT_SCOPE)
  endif()
endfunction()

# A picture of a lesson, 300 frames into a launch on a copy of the account (put back afterwards):
# its trace must hold `shown` and png_check must pass with the points given.
function(picture input png shown)
  if(NOT MODE STREQUAL "window")
    return()
  endif()
  file(REMOVE_RECURSE ${WORK}/kept)
  file(COPY ${WORK}/data DESTINATION ${WORK}/kept)
  execute_process(COMMAND ${GAME} --assets ${ASSETS} --data-dir ${WORK}/data --frames 300 --input ${input} --trace
                          ${seed} --screenshot ${png}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 360)
  message("${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the picture's launch with ${input} exited with ${result}")
  endif()
  if(NOT out MATCHES "${shown}")
    message(FATAL_ERROR "the picture's launch with ${input} never showed \"${shown}\"")
  endif()
  if(NOT out MATCHES "window ([0-9]+)x([0-9]+)")
    message(FATAL_ERROR "the game did not report its window")
  endif()
  execute_process(COMMAND ${CHECKER} ${png} ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${ARGN} RESULT_VARIABLE checked)
  if(NOT checked EQUAL 0)
    message(FATAL_ERROR "the picture ${png} failed its check")
  endif()
  file(REMOVE_RECURSE ${WORK}/data)
  file(RENAME ${WORK}/kept/data ${WORK}/data)
endfunction()

# The title, the nickname, the story and the three tutorial battles, into the lobby.
run_game(${SCRIPTS}/results_tutorial_battles.txt battles ${seed} --frames 12000 --until MainScene)
expect_in_order("${battles}" "tutorial step 1 WelcomeBattle" "tutorial step 5 CreateAttacker" "battle start Stage 1002"
                "tutorial step 12 CreateTanker" "battle start Stage 1003" "tutorial step 19 UseGroundSkill"
                "tutorial step 20 QuicklyMode" "backend call UpdateTutorial" "scene MainScene")
if(MODE STREQUAL "window")
  include(${CMAKE_CURRENT_LIST_DIR}/../WindowRunEnv.cmake)
endif()

# The lobby's gift and the card lessons.
launch(${SCRIPTS}/newplayer_lobby_cards.txt 900 cards)
expect_in_order("${cards}" "backend call OpenCreateGiftChest" "window open PopupGotcha" "window close PopupGotcha"
                "tutorial step 23 ClickCardSettingButton" "lobby page 2" "tutorial step 24 CardSettingInfoDeck"
                "tutorial step 25 CardSettingInfoList" "window open PopupUpgradeAndInfo" "tutorial step 26 CardSettingInfoTabs"
                "tutorial step 27 UpgradeCardStatInfo" "tutorial step 28 UpgradeSort" "tutorial step 29 UpgradeButtonInfo"
                "tutorial step 30 UpgradeUseButton" "window close PopupUpgradeAndInfo" "tutorial step 31 CardSetInfo"
                "tutorial step 32 MergeInfo" "tutorial step 33 SynergyInfo" "backend call UpdateTutorial"
                "window close TutorialManager")

# The profile's lessons; the message at 35, over the profile popup (the panel colour 383D4F).
picture(${SCRIPTS}/newplayer_profile_shot.txt ${WORK}/lesson35.png "tutorial step 35 ShamanUpgradeInfo" 50,970=383D4F
        360,640)
launch(${SCRIPTS}/newplayer_profile.txt 400 profile)
expect_in_order("${profile}" "tutorial step 34 ShamanTouch" "window open PopupUserProfile"
                "tutorial step 35 ShamanUpgradeInfo" "tutorial step 36 ShamanSkinInfo" "window close PopupUserProfile"
                "tutorial step 37 MainOtherContents" "backend call UpdateTutorial" "window close TutorialManager")

# Stages 4 to 6 played (the stage clear past the fifth moves the progress to 7), then the reverse lesson.
foreach(row 1004 1005 1006)
  account_tool(stage ${row} 3)
endforeach()
account_tool(tutorial 7)
launch(${SCRIPTS}/newplayer_reverse.txt 400 reverse)
expect_in_order("${reverse}" "tutorial step 39 ClickReverseButton" "backend call StartReverseBattle" "scene BattleScene"
                "tutorial step 40 ReverseInfo" "backend call UpdateTutorial")

# The rest of the first chapter played, then the difficulty lesson over the chapter selection.
foreach(row RANGE 1007 1026)
  account_tool(stage ${row} 3)
endforeach()
picture(${SCRIPTS}/newplayer_difficulty_shot.txt ${WORK}/lesson42.png "tutorial step 42 ClickStageNormalButton"
        50,470=383D4F 360,880)
launch(${SCRIPTS}/newplayer_difficulty.txt 400 difficulty)
expect_in_order("${difficulty}" "window open PopupPrepareStage" "tutorial step 41 StageLevelInfo"
                "tutorial step 42 ClickStageNormalButton" "window close TutorialManager" "backend call UpdateTutorial"
                "window open PopupHelp" "backend answer UpdateTutorial")
message("new player run passed")
