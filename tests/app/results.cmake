# The battle's stage result drawn in an offscreen window (SDL's offscreen video driver): a clear
# with its stars lit and its reward cells filled; png_check then finds it not blank, with a lit
# star, the Next and Lobby buttons and the dimmed screen behind the window in their own colours.
add_executable(result_screenshots ${CMAKE_CURRENT_LIST_DIR}/results/ResultScreenshots.cpp)
target_link_libraries(result_screenshots PRIVATE battle_screens engine_sdl PkgConfig::SDL2)
add_test(NAME program.result_screenshots
  COMMAND result_screenshots ${PROJECT_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/test-data/result_screenshots)
brackmoor_window_test(program.result_screenshots)
set_tests_properties(program.result_screenshots PROPERTIES FIXTURES_SETUP result_screenshot)
add_test(NAME program.result_screenshot_check
  COMMAND png_check ${CMAKE_BINARY_DIR}/test-data/result_screenshots/stage_result.png 388 691
          360,925 570,300 150,300 30,30)
set_tests_properties(program.result_screenshot_check PROPERTIES FIXTURES_REQUIRED result_screenshot)
