# Program test: the game's HTTP transport against a started brackmoor-server.
add_executable(network_program_check ${CMAKE_CURRENT_SOURCE_DIR}/app/network_program_check.cpp)
target_link_libraries(network_program_check PRIVATE backend)
add_test(NAME program.network_http
         COMMAND network_program_check $<TARGET_FILE:brackmoor-server> ${CMAKE_BINARY_DIR}/test-data/network_http
                 ${PROJECT_SOURCE_DIR}/assets)
set_tests_properties(program.network_http PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION "network check passed")
