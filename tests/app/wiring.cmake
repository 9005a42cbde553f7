# The game's wiring, built as the program builds it: the hooks of the lower folders and the
# service managers of the manager scene.
file(GLOB wiring_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/wiring/*.cpp)
add_executable(app_wiring_tests ${wiring_sources})
target_link_libraries(app_wiring_tests PRIVATE brackmoor_game GTest::gtest GTest::gtest_main)
target_compile_definitions(app_wiring_tests PRIVATE BRACKMOOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
gtest_discover_tests(app_wiring_tests DISCOVERY_MODE PRE_TEST
  PROPERTIES ENVIRONMENT "BRACKMOOR_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
