# Figures drawn in an offscreen window (SDL's offscreen video driver, no display needed): their
# pictures, facing, sides, motion and labels.
add_executable(figure_pictures ${CMAKE_CURRENT_LIST_DIR}/figures/FigurePictures.cpp)
target_link_libraries(figure_pictures PRIVATE engine engine_sdl PkgConfig::SDL2)
add_test(NAME program.figure_pictures COMMAND figure_pictures ${CMAKE_BINARY_DIR}/test-data/figures)
brackmoor_window_test(program.figure_pictures)
