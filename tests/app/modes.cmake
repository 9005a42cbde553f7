# Program tests of the mode windows: the real game, headless, seeded, against the in-process
# backend; an account past the tutorial at level 5 (every mode open) with 30 hearts enters
# "MainScene" and starts a mode's battle from the challenge page. The scripted clock's day is a
# Tuesday.
set(mode_scripts ${CMAKE_CURRENT_LIST_DIR}/scripts)
function(mode_start_test name expect)
  add_test(NAME program.${name}
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets -DFRAMES=2400
            -DWORK=${CMAKE_BINARY_DIR}/test-data/${name} -DSEED=7 -DFIRST_INPUT=${mode_scripts}/title_new_player.txt
            -DACCOUNT_TOOL=$<TARGET_FILE:title_account_tool> "-DACCOUNT_CHANGE=statistic PlayerLevel 5;hearts 30"
            -DINPUT_1=${mode_scripts}/${name}.txt "-DEXPECT_1=${expect}"
            -P ${CMAKE_CURRENT_LIST_DIR}/lobby/RunLobby.cmake)
  set_tests_properties(program.${name} PROPERTIES TIMEOUT 400 PASS_REGULAR_EXPRESSION "lobby run passed")
endfunction()
mode_start_test(daily_dungeon_start
  "scene MainScene;window open PopupDailyDungeon;window open PopupDailyDungeonStart;backend call StartDailyDungeonBattle;scene BattleScene")
mode_start_test(infinite_wave_start
  "scene MainScene;lobby page 4;window open InfiniteWavePanel;backend call GetLeaderBoard;backend call StartInfiniteWaveBattle;scene BattleScene")

# The mode windows in an offscreen window, each checked not blank.
add_executable(mode_windows_screenshot ${CMAKE_CURRENT_LIST_DIR}/modes/ModeWindowsScreenshot.cpp)
target_link_libraries(mode_windows_screenshot PRIVATE modes engine_sdl PkgConfig::SDL2)
add_test(NAME program.mode_windows_screenshot
  COMMAND mode_windows_screenshot ${PROJECT_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/test-data/mode_windows_screenshot)
brackmoor_window_test(program.mode_windows_screenshot)
