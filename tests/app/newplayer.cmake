# A new player's whole tutorial: from the title through the three tutorial battles, the card, deck,
# merge and synergy lessons, the profile's lessons, the reverse lesson and the difficulty lesson
# (41, 42) with its Normal tab; headless, and again in an offscreen window with pictures of the
# profile lesson (35) and the Normal tab's lesson (42) over their popups.
set(newplayer_args -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets
                   -DSCRIPTS=${CMAKE_CURRENT_LIST_DIR}/scripts -DACCOUNT_TOOL=$<TARGET_FILE:title_account_tool>
                   -DCHECKER=$<TARGET_FILE:png_check>)
add_test(NAME program.new_player_tutorial
  COMMAND ${CMAKE_COMMAND} ${newplayer_args} -DWORK=${CMAKE_BINARY_DIR}/test-data/new_player -DMODE=headless
          -P ${CMAKE_CURRENT_LIST_DIR}/newplayer/RunNewPlayer.cmake)
set_tests_properties(program.new_player_tutorial PROPERTIES TIMEOUT 300 PASS_REGULAR_EXPRESSION "new player run passed")
add_test(NAME program.new_player_tutorial_window
  COMMAND ${CMAKE_COMMAND} ${newplayer_args} -DWORK=${CMAKE_BINARY_DIR}/test-data/new_player_window -DMODE=window
          ${window_sanitizer_args} -P ${CMAKE_CURRENT_LIST_DIR}/newplayer/RunNewPlayer.cmake)
set_tests_properties(program.new_player_tutorial_window PROPERTIES TIMEOUT 900
                     PASS_REGULAR_EXPRESSION "new player run passed")
