# Program test: the game's HTTP transport against a started brackmoor-server.
add_executable(network_program_check ${CMAKE_CURRENT_SOURCE_DIR}/app/network_program_check.cpp)
target_link_libraries(network_program_check PRIVATE backend PkgConfig::LIBPQ)
brackmoor_server_program_test(NAME program.network_http
  COMMAND network_program_check $<TARGET_FILE:brackmoor-server> ${CMAKE_BINARY_DIR}/test-data/network_http<engine>
          ${PROJECT_SOURCE_DIR}/assets
  PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION "network check passed")

# The real game against a broken backend: one that answers a byte every 2 s, and one that
# answers 300 MB. The game gives up on each with its error popup.
add_executable(backend_limits_check ${CMAKE_CURRENT_SOURCE_DIR}/app/backend_limits_check.cpp)
target_link_libraries(backend_limits_check PRIVATE Threads::Threads)
foreach(mode dribble huge)
  add_test(NAME program.backend_${mode}
           COMMAND backend_limits_check ${mode} $<TARGET_FILE:brackmoor> ${CMAKE_BINARY_DIR}/test-data/backend_${mode}
                   ${PROJECT_SOURCE_DIR}/assets ${CMAKE_CURRENT_SOURCE_DIR}/app/scripts/backend_limits.txt
                   $<BOOL:${BRACKMOOR_SANITIZE}>)
  set_tests_properties(program.backend_${mode} PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "backend limits check passed")
endforeach()
