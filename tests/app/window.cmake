# Program tests of the game in a window, on SDL's offscreen video driver so no display is needed.
add_executable(png_check ${CMAKE_CURRENT_LIST_DIR}/window/PngCheck.cpp)
target_link_libraries(png_check PRIVATE PkgConfig::SDL2)

add_test(NAME program.window_screenshot
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DCHECKER=$<TARGET_FILE:png_check>
          -DWORK=${CMAKE_BINARY_DIR}/test-data/window -DASSETS=${PROJECT_SOURCE_DIR}/assets
          ${window_sanitizer_args}
          -P ${CMAKE_CURRENT_LIST_DIR}/window/RunScreenshot.cmake)
# Without the window there is nothing to take a picture of.
add_test(NAME program.screenshot_needs_window
  COMMAND brackmoor --headless --frames 1 --screenshot ${CMAKE_BINARY_DIR}/test-data/none.png
          --data-dir ${CMAKE_BINARY_DIR}/test-data/headless-shot)
set_tests_properties(program.screenshot_needs_window PROPERTIES WILL_FAIL TRUE)
add_test(NAME program.screenshots_need_window
  COMMAND brackmoor --headless --frames 1 --screenshots ${CMAKE_BINARY_DIR}/test-data/headless-shots
          --data-dir ${CMAKE_BINARY_DIR}/test-data/headless-shot)
set_tests_properties(program.screenshots_need_window PROPERTIES WILL_FAIL TRUE)
