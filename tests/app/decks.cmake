# Program test of the deck screens: the real game, headless, against the in-process backend; a
# returning player edits a deck and leaves the card page, which sends one deck save that the
# backend keeps; then the deck and synergy tabs in an offscreen window for pictures.
set(decks_scripts ${CMAKE_CURRENT_LIST_DIR}/scripts)
add_test(NAME program.decks_edit
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DCHECKER=$<TARGET_FILE:png_check>
          -DASSETS=${PROJECT_SOURCE_DIR}/assets -DWORK=${CMAKE_BINARY_DIR}/test-data/decks_edit
          -DFIRST_INPUT=${decks_scripts}/title_new_player.txt -DENTRY_INPUT=${decks_scripts}/lobby_entry.txt
          -DEDIT_INPUT=${decks_scripts}/decks_edit.txt -DDECK_SHOT_INPUT=${decks_scripts}/decks_screenshot.txt
          -DSYNERGY_SHOT_INPUT=${decks_scripts}/synergy_screenshot.txt
          -DACCOUNT_TOOL=$<TARGET_FILE:title_account_tool> ${window_sanitizer_args}
          -P ${CMAKE_CURRENT_LIST_DIR}/decks/RunDecks.cmake)
set_tests_properties(program.decks_edit PROPERTIES TIMEOUT 500 PASS_REGULAR_EXPRESSION "decks run passed")
