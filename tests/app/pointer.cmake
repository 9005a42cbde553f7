# The window's mouse under SDL's offscreen driver: held, tapped and dragged through SDL's own events.
add_executable(window_pointer ${CMAKE_CURRENT_LIST_DIR}/pointer/WindowPointer.cpp)
target_link_libraries(window_pointer PRIVATE engine_sdl PkgConfig::SDL2)
add_test(NAME program.window_pointer COMMAND window_pointer)
brackmoor_window_test(program.window_pointer)
