# Program tests of the profile: the real game, headless, against the in-process backend, a
# returning player's Heart upgrade and skin colour purchase seen again at the next login; then the
# profile in an offscreen window for a picture.
set(profile_scripts ${CMAKE_CURRENT_LIST_DIR}/scripts)
add_test(NAME program.profile
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DCHECKER=$<TARGET_FILE:png_check>
          -DASSETS=${PROJECT_SOURCE_DIR}/assets -DWORK=${CMAKE_BINARY_DIR}/test-data/profile
          -DFIRST_INPUT=${profile_scripts}/title_new_player.txt -DENTRY_INPUT=${profile_scripts}/lobby_entry.txt
          -DUPGRADE_INPUT=${profile_scripts}/profile_upgrade_and_colour.txt
          -DAGAIN_INPUT=${profile_scripts}/profile_again.txt -DSHOT_INPUT=${profile_scripts}/profile_screenshot.txt
          -DACCOUNT_TOOL=$<TARGET_FILE:title_account_tool> "-DPOINTS=5,640;360,340;360,800"
          ${window_sanitizer_args}
          -P ${CMAKE_CURRENT_LIST_DIR}/profile/RunProfile.cmake)
set_tests_properties(program.profile PROPERTIES TIMEOUT 400 PASS_REGULAR_EXPRESSION "profile run passed")
