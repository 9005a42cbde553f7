# The login calendars and the special day's double offer in an offscreen window, each checked not
# blank.
add_executable(reward_windows_screenshot ${CMAKE_CURRENT_LIST_DIR}/rewards/RewardWindowsScreenshot.cpp)
target_link_libraries(reward_windows_screenshot PRIVATE modes engine_sdl PkgConfig::SDL2)
add_test(NAME program.reward_windows_screenshot
  COMMAND reward_windows_screenshot ${PROJECT_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/test-data/reward_windows_screenshot)
brackmoor_window_test(program.reward_windows_screenshot)
