# The daily quest and achievement popups in an offscreen window, each checked not blank.
add_executable(quest_windows_screenshot ${CMAKE_CURRENT_LIST_DIR}/quests/QuestWindowsScreenshot.cpp)
target_link_libraries(quest_windows_screenshot PRIVATE modes engine_sdl PkgConfig::SDL2)
add_test(NAME program.quest_windows_screenshot
  COMMAND quest_windows_screenshot ${PROJECT_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/test-data/quest_windows_screenshot)
brackmoor_window_test(program.quest_windows_screenshot)
