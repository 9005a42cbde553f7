# The battle board drawn in an offscreen window (SDL's offscreen video driver, no display needed).
add_executable(board_screenshot ${CMAKE_CURRENT_LIST_DIR}/board/BoardScreenshot.cpp)
target_link_libraries(board_screenshot PRIVATE battle engine_sdl PkgConfig::SDL2)
add_test(NAME program.board_screenshot
  COMMAND board_screenshot ${PROJECT_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/test-data/board/board.png)
if(BRACKMOOR_SANITIZE)  # the GL stack SDL loads for the window (tests/CMakeLists.txt)
  set_tests_properties(program.board_screenshot PROPERTIES ENVIRONMENT
    "LD_PRELOAD=${BRACKMOOR_SDL_GL_PRELOAD};LSAN_OPTIONS=suppressions=${BRACKMOOR_SDL_GL_SUPPRESSIONS}")
endif()
