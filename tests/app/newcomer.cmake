# What scripts/run shows a new player where there is no display (scripts/newcomer): the whole
# first minutes in an offscreen window. Under the sanitizers the same script's headless runs
# (results_tutorial_battles) stand for it: the software-drawn window would take too long there.
if(NOT BRACKMOOR_SANITIZE)
  add_test(NAME program.newcomer_run
    COMMAND ${CMAKE_COMMAND} -DSCRIPT=${PROJECT_SOURCE_DIR}/scripts/newcomer -DBUILD=${CMAKE_BINARY_DIR}
            -DWORK=${CMAKE_BINARY_DIR}/test-data/newcomer -DCHECKER=$<TARGET_FILE:png_check>
            "-DEXPECT=scene TitleScene;battle start Stage 1001;battle end Stage Clear;window open PopupStageResult;battle start Stage 1003;scene MainScene;sprites missing 0"
            -P ${CMAKE_CURRENT_LIST_DIR}/newcomer/RunNewcomer.cmake)
  set_tests_properties(program.newcomer_run PROPERTIES TIMEOUT 900 PASS_REGULAR_EXPRESSION "newcomer run passed")
endif()
if(BRACKMOOR_SANITIZE)
  # A new player's first launch each run: an account left by an earlier run would skip the chooser.
  add_test(NAME program.newcomer_script_fresh_data
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/test-data/newcomer-script)
  set_tests_properties(program.newcomer_script_fresh_data PROPERTIES FIXTURES_SETUP newcomer_script_data)
  add_test(NAME program.newcomer_script
    COMMAND brackmoor --headless --seed 1 --assets ${PROJECT_SOURCE_DIR}/assets --data-dir ${CMAKE_BINARY_DIR}/test-data/newcomer-script
            --input ${PROJECT_SOURCE_DIR}/scripts/newcomer.txt --exit-after-input)
  set_tests_properties(program.newcomer_script PROPERTIES TIMEOUT 900 FIXTURES_REQUIRED newcomer_script_data)
endif()
