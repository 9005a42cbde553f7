# Program tests of the battle screens: whole battles of the real game, headless, played by an input
# script through the battle screen against the in-process backend. The stage run is a golden run:
# two runs of one seed trace the same battle lines, and the same as the stored golden file.
set(screens_run -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets
    -DTUTORIAL_SCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/title_new_player.txt
    -DTITLE_TOOL=$<TARGET_FILE:title_account_tool> -DRUN_DIR=${CMAKE_CURRENT_LIST_DIR}/screens)
add_test(NAME program.screens_stage_golden
  COMMAND ${CMAKE_COMMAND} ${screens_run} -DWORK=${CMAKE_BINARY_DIR}/test-data/screens_stage_golden
          -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/screens_stage_golden.txt -DSTART=stage:1001 -DSEED=5
          -DGOLDEN=${CMAKE_CURRENT_LIST_DIR}/screens/stage_1001.golden
          "-DEXPECT=battle summon 1000001;battle skill 1003;battle wave 3;battle end Stage Clear;window open PopupStageResult"
          -P ${CMAKE_CURRENT_LIST_DIR}/screens/RunGolden.cmake)
set_tests_properties(program.screens_stage_golden PROPERTIES TIMEOUT 400 PASS_REGULAR_EXPRESSION "golden run passed")

# A reverse battle: animals summoned on the shaman's cell walk to the goals; three talismans end it.
add_test(NAME program.screens_reverse_golden
  COMMAND ${CMAKE_COMMAND} ${screens_run} -DWORK=${CMAKE_BINARY_DIR}/test-data/screens_reverse_golden
          -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/screens_reverse_golden.txt -DSTART=reverse:11001 -DSEED=5
          "-DSTAGES=1001;1002;1003;1004;1005" -DGOLDEN=${CMAKE_CURRENT_LIST_DIR}/screens/reverse_11001.golden
          "-DEXPECT=battle summon 1000001;battle goal;battle end Reverse Clear stars=3;window open PopupReverseResult"
          -P ${CMAKE_CURRENT_LIST_DIR}/screens/RunGolden.cmake)
set_tests_properties(program.screens_reverse_golden PROPERTIES TIMEOUT 400 PASS_REGULAR_EXPRESSION "golden run passed")

# A daily dungeon of the reverse kind (the scripted clock's Tuesday opens 1020), endless waves lost
# with no summon, and a versus battle against a bot account played to its end (about 24,200 frames
# at double speed), the opponent's AI on its side.
foreach(run "dungeon_golden|dungeon:1020|screens_reverse_golden.txt|dungeon_1020|6000|battle goal;battle end DailyDungeon Clear;window open PopupDailyDungeonResult"
            "endless_lost|endless|screens_reverse_idle.txt|endless|6000|battle wave 3;battle end InfiniteWave Fail;window open PopupInfiniteWaveResult"
            "pvp|pvp|screens_pvp.txt|pvp|26000|battle start PVP;battle summon 1000001;battle opponent summon;battle wave 4;battle end PVP Fail;battle opponent shaman win;window open PopupPVPResult")
  string(REPLACE "|" ";" parts "${run}")
  list(GET parts 0 name)
  list(GET parts 1 start)
  list(GET parts 2 script)
  list(GET parts 3 golden)
  list(GET parts 4 frames)
  # The patterns are the rest of the entry (they are ';'-separated themselves).
  list(SUBLIST parts 5 -1 expect)
  # Each run may take a second per 100 frames under the sanitizers.
  math(EXPR run_timeout "${frames} / 100 + 60")
  math(EXPR test_timeout "${run_timeout} * 3")
  add_test(NAME program.screens_${name}
    COMMAND ${CMAKE_COMMAND} ${screens_run} -DWORK=${CMAKE_BINARY_DIR}/test-data/screens_${name}
            -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/${script} -DSTART=${start} -DSEED=5 -DLEVEL=7
            -DFRAMES=${frames} -DRUN_TIMEOUT=${run_timeout}
            -DGOLDEN=${CMAKE_CURRENT_LIST_DIR}/screens/${golden}.golden "-DEXPECT=${expect}"
            -P ${CMAKE_CURRENT_LIST_DIR}/screens/RunGolden.cmake)
  set_tests_properties(program.screens_${name} PROPERTIES TIMEOUT ${test_timeout} PASS_REGULAR_EXPRESSION "golden run passed")
endforeach()

# The same battles in the window: a stage won (the same battle, line for line, as the headless
# golden run), a reverse battle lost to its countdown, and a screenshot taken mid-battle that shows
# the board, the overlays and the hand.
set(window_run -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets
    -DTUTORIAL_SCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/title_new_player.txt -DTITLE_TOOL=$<TARGET_FILE:title_account_tool> ${window_sanitizer_args})
add_test(NAME program.screens_window_win
  COMMAND ${CMAKE_COMMAND} ${window_run} -DWORK=${CMAKE_BINARY_DIR}/test-data/screens_window_win
          -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/screens_stage_golden.txt -DSTART=stage:1001 -DFRAMES=3200
          "-DEXPECT=battle summon 2000001;battle end Stage Clear;window open PopupStageResult"
          -DGOLDEN=${CMAKE_CURRENT_LIST_DIR}/screens/stage_1001.golden
          -P ${CMAKE_CURRENT_LIST_DIR}/screens/RunWindow.cmake)
# Played on the real clock, as a player's window runs it: the same battle again, line for line.
add_test(NAME program.screens_window_wall_clock
  COMMAND ${CMAKE_COMMAND} ${window_run} -DWORK=${CMAKE_BINARY_DIR}/test-data/screens_window_wall_clock
          -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/screens_stage_golden.txt -DSTART=stage:1001 -DFRAMES=2900
          -DWALL_CLOCK=1 "-DEXPECT=battle end Stage Clear;window open PopupStageResult"
          -DGOLDEN=${CMAKE_CURRENT_LIST_DIR}/screens/stage_1001.golden
          -P ${CMAKE_CURRENT_LIST_DIR}/screens/RunWindow.cmake)
add_test(NAME program.screens_window_loss
  COMMAND ${CMAKE_COMMAND} ${window_run} -DWORK=${CMAKE_BINARY_DIR}/test-data/screens_window_loss
          -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/screens_reverse_idle.txt -DSTART=reverse:11001 -DFRAMES=6200
          "-DSTAGES=1001;1002;1003;1004;1005" "-DEXPECT=battle end Reverse Fail stars=0;window open PopupReverseResult"
          -P ${CMAKE_CURRENT_LIST_DIR}/screens/RunWindow.cmake)
add_test(NAME program.screens_window_screenshot
  COMMAND ${CMAKE_COMMAND} ${window_run} -DWORK=${CMAKE_BINARY_DIR}/test-data/screens_window_screenshot
          -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/screens_stage_golden.txt -DSTART=stage:1001 -DFRAMES=1000
          "-DEXPECT=battle summon 3000001;battle wave 2" -DCHECKER=$<TARGET_FILE:png_check> -DICONS=1
          -P ${CMAKE_CURRENT_LIST_DIR}/screens/RunWindow.cmake)
set_tests_properties(program.screens_window_win program.screens_window_wall_clock program.screens_window_loss program.screens_window_screenshot
                     PROPERTIES TIMEOUT 400 PASS_REGULAR_EXPRESSION "window run passed")
