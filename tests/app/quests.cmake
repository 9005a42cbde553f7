# The daily quest and achievement popups in an offscreen window, each checked not blank.
add_executable(quest_windows_screenshot ${CMAKE_CURRENT_LIST_DIR}/quests/QuestWindowsScreenshot.cpp)
target_link_libraries(quest_windows_screenshot PRIVATE modes engine_sdl PkgConfig::SDL2)
add_test(NAME program.quest_windows_screenshot
  COMMAND quest_windows_screenshot ${PROJECT_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/test-data/quest_windows_screenshot)
brackmoor_window_test(program.quest_windows_screenshot)

# A first lobby entry of a day, seeded: the daily reset and the login calendars, the daily quests,
# and a coupon of the backend's configuration redeemed and exchanged for a gold pack's goods.
add_test(NAME program.quests_first_entry
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DSOURCE_ASSETS=${PROJECT_SOURCE_DIR}/assets -DFRAMES=3000
          -DWORK=${CMAKE_BINARY_DIR}/test-data/quests_first_entry -DSEED=7 -DCOUPON_CODE=WELCOME -DCOUPON_STORE=42
          -DFIRST_INPUT=${CMAKE_CURRENT_LIST_DIR}/scripts/title_new_player.txt
          -DACCOUNT_TOOL=$<TARGET_FILE:title_account_tool>
          -DINPUT_1=${CMAKE_CURRENT_LIST_DIR}/scripts/quests_first_entry.txt
          "-DEXPECT_1=scene MainScene;backend call UpdateInit;window open PopupDailyReward;window open PopupSpecialDailyReward;window open PopupSpecialDailyRewardGetItem;window open PopupDailyQuest;window open PopupSetting;window open PopupCoupon;backend call RedeemCoupon;backend call GetCouponItem;window open PopupCouponGetItem;window close PopupSetting;window open GlobalPopupManager"
          -P ${CMAKE_CURRENT_LIST_DIR}/quests/RunFirstEntry.cmake)
set_tests_properties(program.quests_first_entry PROPERTIES TIMEOUT 300 PASS_REGULAR_EXPRESSION "lobby run passed")
