# The layout check: every screen of the lobby and the battle built on the shipped templates at
# 720x1280 and at a 3:4 portrait window, every control a player presses taking a touch at its
# centre (tests/support/LayoutCheck.h holds the check and its one reviewed list).
file(GLOB layout_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/layout/*.cpp)
add_executable(app_layout_tests ${layout_sources})
target_link_libraries(app_layout_tests PRIVATE brackmoor_game GTest::gtest GTest::gtest_main)
target_compile_definitions(app_layout_tests PRIVATE BRACKMOOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
gtest_discover_tests(app_layout_tests DISCOVERY_MODE PRE_TEST
  PROPERTIES ENVIRONMENT "BRACKMOOR_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
