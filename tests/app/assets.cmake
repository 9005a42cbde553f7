# The shipped pictures: nothing the game names is missing (--check-assets), the committed files are
# the generator's (its digest list), and the missing-name check finds what a fixture lacks.
file(GLOB assets_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/assets/*.cpp)
add_executable(app_assets_tests ${assets_test_sources})
target_link_libraries(app_assets_tests PRIVATE brackmoor_game OpenSSL::Crypto GTest::gtest GTest::gtest_main)
target_compile_definitions(app_assets_tests PRIVATE BRACKMOOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
gtest_discover_tests(app_assets_tests DISCOVERY_MODE PRE_TEST
  PROPERTIES ENVIRONMENT "BRACKMOOR_SOURCE_DIR=${PROJECT_SOURCE_DIR}")

add_test(NAME program.check_assets COMMAND brackmoor --check-assets ${PROJECT_SOURCE_DIR}/assets)
set_tests_properties(program.check_assets PROPERTIES PASS_REGULAR_EXPRESSION "; 0 missing\n")

add_test(NAME program.newcomer_and_every_mode_miss_no_name
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets
          -DWORK=${CMAKE_BINARY_DIR}/test-data/nothing_missing
          -DNEWCOMER_SCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/results_tutorial_battles.txt
          -DIDLE_SCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/screens_reverse_idle.txt
          -DTITLE_TOOL=$<TARGET_FILE:title_account_tool>
          -P ${CMAKE_CURRENT_LIST_DIR}/assets/RunNothingMissing.cmake)
set_tests_properties(program.newcomer_and_every_mode_miss_no_name PROPERTIES TIMEOUT 600
                     PASS_REGULAR_EXPRESSION "nothing-missing run passed")
