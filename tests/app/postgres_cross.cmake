# brackmoor-server processes on one PostgreSQL database: racing clients, one call id sent to two
# processes, kill -9 mid-load (on the run's cluster); health while a cluster of the check's own
# stops and starts.
add_executable(server_cross_check ${CMAKE_CURRENT_SOURCE_DIR}/app/server_cross_check.cpp)
target_link_libraries(server_cross_check PRIVATE server PkgConfig::HTTPLIB nlohmann_json::nlohmann_json Threads::Threads)
target_include_directories(server_cross_check PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/app)
target_compile_definitions(server_cross_check PRIVATE BRACKMOOR_POSTGRES_STATE="${BRACKMOOR_POSTGRES_STATE}")
foreach(mode race same_id kill health)
  add_test(NAME program.server_cross_${mode}
           COMMAND server_cross_check ${mode} $<TARGET_FILE:brackmoor-server> ${PROJECT_SOURCE_DIR}/assets
                   ${CMAKE_CURRENT_SOURCE_DIR}/server/postgres/cluster.sh ${CMAKE_BINARY_DIR}/test-data/cross_${mode})
  set_tests_properties(program.server_cross_${mode} PROPERTIES TIMEOUT 120
                       PASS_REGULAR_EXPRESSION "cross check passed" SKIP_REGULAR_EXPRESSION "cross check skipped")
endforeach()
set_tests_properties(program.server_cross_race program.server_cross_same_id program.server_cross_kill
                     PROPERTIES FIXTURES_REQUIRED postgres_cluster)
