# Program test of a versus battle in the real game: brackmoor --headless --start-battle pvp --seed 7
# --trace, twice on one account that may play versus, against the backend's own opponent; the
# opponent's AI summons, casts and upgrades, both paths' monsters walk and die, and the battle lines
# of the two runs are the same.
add_test(NAME program.versus_battle_twice
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets
          -DWORK=${CMAKE_BINARY_DIR}/test-data/versus_battle_twice
          -DTUTORIAL_SCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/title_new_player.txt
          -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/pvp_close_banners.txt
          -DTITLE_TOOL=$<TARGET_FILE:title_account_tool>
          -P ${CMAKE_CURRENT_LIST_DIR}/versus/RunVersusBattle.cmake)
set_tests_properties(program.versus_battle_twice PROPERTIES TIMEOUT 400 PASS_REGULAR_EXPRESSION "versus battle run passed")
