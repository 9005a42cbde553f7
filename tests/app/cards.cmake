# Program tests of the card screens: the real game, headless, against the in-process backend, a
# returning player's lobby into the card page, a card's popup and a held upgrade; then the popup
# in an offscreen window for a picture.
set(cards_scripts ${CMAKE_CURRENT_LIST_DIR}/scripts)
add_test(NAME program.cards_upgrade
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DCHECKER=$<TARGET_FILE:png_check>
          -DASSETS=${PROJECT_SOURCE_DIR}/assets -DWORK=${CMAKE_BINARY_DIR}/test-data/cards_upgrade
          -DFIRST_INPUT=${cards_scripts}/title_new_player.txt -DENTRY_INPUT=${cards_scripts}/lobby_entry.txt
          -DHOLD_INPUT=${cards_scripts}/cards_hold_upgrade.txt -DSHOT_INPUT=${cards_scripts}/cards_screenshot.txt
          -DACCOUNT_TOOL=$<TARGET_FILE:title_account_tool> ${window_sanitizer_args}
          -P ${CMAKE_CURRENT_LIST_DIR}/cards/RunCards.cmake)
set_tests_properties(program.cards_upgrade PROPERTIES TIMEOUT 700 PASS_REGULAR_EXPRESSION "cards run passed")
