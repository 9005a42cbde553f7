# Program test of the units in the real game: brackmoor --headless --start-battle stage:1001
# --seed 7 --input FILE --trace, twice on one account past the tutorial (after a first battle that
# shows the one-time notices); the battle lines (spawns, the script's summons and the moves its
# drags make, walks to the shaman, its hits, deaths, the end) are the same in both runs.
add_test(NAME program.units_battle_twice
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets
          -DWORK=${CMAKE_BINARY_DIR}/test-data/units_battle_twice
          -DTUTORIAL_SCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/title_new_player.txt
          -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/units_battle_drags.txt
          -DTITLE_TOOL=$<TARGET_FILE:title_account_tool>
          -P ${CMAKE_CURRENT_LIST_DIR}/units/RunUnitsBattle.cmake)
set_tests_properties(program.units_battle_twice PROPERTIES TIMEOUT 400 PASS_REGULAR_EXPRESSION "units battle run passed")
