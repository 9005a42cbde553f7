# Program tests of reproducible runs: one script and one seed give one trace.
add_test(NAME program.replay_first_battle
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets -DFRAMES=1500
          -DWORK=${CMAKE_BINARY_DIR}/test-data/replay_first_battle -DSEED=7 -DOTHER_SEED=8
          -DINPUT=${CMAKE_CURRENT_LIST_DIR}/scripts/title_new_player.txt
          "-DEXPECT=backend answer InitializedUser #[0-9]+ result;backend answer StartStageBattle #[0-9]+ result;scene BattleScene"
          -P ${CMAKE_CURRENT_LIST_DIR}/replay/RunTwice.cmake)
set_tests_properties(program.replay_first_battle PROPERTIES TIMEOUT 300 PASS_REGULAR_EXPRESSION "replay passed")

# brackmoor-server --seed: one seed, one roll.
add_executable(server_seed_check ${CMAKE_CURRENT_LIST_DIR}/server_seed_check.cpp)
target_link_libraries(server_seed_check PRIVATE PkgConfig::HTTPLIB PkgConfig::LIBPQ nlohmann_json::nlohmann_json Threads::Threads)
target_include_directories(server_seed_check PRIVATE ${PROJECT_SOURCE_DIR})   # server/HttpLibrary.h
brackmoor_server_program_test(NAME program.server_seed
  COMMAND server_seed_check $<TARGET_FILE:brackmoor-server> ${CMAKE_BINARY_DIR}/test-data/server_seed<engine> ${PROJECT_SOURCE_DIR}/assets
  PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION "seed check passed")
