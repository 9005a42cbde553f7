# The daily dungeon's list and start popup in an offscreen window, each checked not blank.
add_executable(mode_windows_screenshot ${CMAKE_CURRENT_LIST_DIR}/modes/ModeWindowsScreenshot.cpp)
target_link_libraries(mode_windows_screenshot PRIVATE modes engine_sdl PkgConfig::SDL2)
add_test(NAME program.mode_windows_screenshot
  COMMAND mode_windows_screenshot ${PROJECT_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/test-data/mode_windows_screenshot)
brackmoor_window_test(program.mode_windows_screenshot)
