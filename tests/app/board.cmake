# The battle board drawn in an offscreen window (SDL's offscreen video driver, no display needed).
add_executable(board_screenshot ${CMAKE_CURRENT_LIST_DIR}/board/BoardScreenshot.cpp)
target_link_libraries(board_screenshot PRIVATE battle engine_sdl PkgConfig::SDL2)
add_test(NAME program.board_screenshot
  COMMAND board_screenshot ${PROJECT_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/test-data/board/board.png)
brackmoor_window_test(program.board_screenshot)
