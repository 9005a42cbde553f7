# Program tests of the developer start path (brackmoor --start-battle): the real game, headless,
# against the in-process backend, each on a fresh data folder.
add_executable(battle_open_tool ${CMAKE_CURRENT_LIST_DIR}/battle/OpenBattleTool.cpp)
target_link_libraries(battle_open_tool PRIVATE server)

set(battle_run -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets
    -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/battle_new_player.txt
    -DTUTORIAL_SCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/title_new_player.txt
    -DNOTICE_SCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/battle_close_upgrade_notice.txt
    -DTITLE_TOOL=$<TARGET_FILE:title_account_tool> -DOPEN_TOOL=$<TARGET_FILE:battle_open_tool>)
foreach(case new_account twice bad_id)
  add_test(NAME program.start_battle_${case}
    COMMAND ${CMAKE_COMMAND} ${battle_run} -DWORK=${CMAKE_BINARY_DIR}/test-data/start_battle_${case} -DCASE=${case}
            -P ${CMAKE_CURRENT_LIST_DIR}/battle/RunStartBattle.cmake)
  set_tests_properties(program.start_battle_${case} PROPERTIES TIMEOUT 400 PASS_REGULAR_EXPRESSION "start-battle run passed")
endforeach()

# A malformed argument is refused before anything runs.
add_test(NAME program.start_battle_bad_argument COMMAND brackmoor --headless --start-battle castle:3)
set_tests_properties(program.start_battle_bad_argument PROPERTIES PASS_REGULAR_EXPRESSION "start-battle: unknown mode 'castle'")
