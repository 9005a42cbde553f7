# Program tests: the real backend binary on a free loopback port.
add_executable(server_program_check ${CMAKE_CURRENT_SOURCE_DIR}/app/server_program_check.cpp)
target_link_libraries(server_program_check PRIVATE PkgConfig::HTTPLIB PkgConfig::LIBPQ nlohmann_json::nlohmann_json Threads::Threads)
target_include_directories(server_program_check PRIVATE ${PROJECT_SOURCE_DIR})   # server/HttpLibrary.h
brackmoor_server_program_test(NAME program.server_http
  COMMAND server_program_check $<TARGET_FILE:brackmoor-server> ${CMAKE_BINARY_DIR}/test-data/server_http<engine> ${PROJECT_SOURCE_DIR}/assets
  PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION "server check passed")
add_test(NAME program.server_help COMMAND brackmoor-server --help)
set_tests_properties(program.server_help PROPERTIES PASS_REGULAR_EXPRESSION "--listen")
add_test(NAME program.server_refuses_outside_addresses
         COMMAND brackmoor-server --listen 0.0.0.0:0 --db ${CMAKE_BINARY_DIR}/test-data/refused.db)
set_tests_properties(program.server_refuses_outside_addresses PROPERTIES WILL_FAIL TRUE)

# The front under hostile and heavy clients (nesting, a huge chunked body, slow clients; a load).
add_executable(server_hardening_check ${CMAKE_CURRENT_SOURCE_DIR}/app/server_hardening_check.cpp)
target_link_libraries(server_hardening_check PRIVATE PkgConfig::HTTPLIB PkgConfig::LIBPQ nlohmann_json::nlohmann_json Threads::Threads)
target_include_directories(server_hardening_check PRIVATE ${PROJECT_SOURCE_DIR})   # server/HttpLibrary.h
foreach(mode limits connections load)
  set(serial)
  if(mode STREQUAL "load")
    set(serial RUN_SERIAL TRUE)   # timed: alone, so other tests do not slow its calls
  endif()
  brackmoor_server_program_test(NAME program.server_${mode}
    COMMAND server_hardening_check ${mode} $<TARGET_FILE:brackmoor-server>
            ${CMAKE_BINARY_DIR}/test-data/server_${mode}<engine> ${PROJECT_SOURCE_DIR}/assets
            $<BOOL:${BRACKMOOR_SANITIZE}>
    PROPERTIES TIMEOUT 90 PASS_REGULAR_EXPRESSION "hardening check passed" ${serial})
endforeach()

# Battle ends replayed by the server's verifier: refused over HTTP when the replay differs from the
# claim or does not end, granted when it matches; the server will not start without its verifier.
add_executable(server_verify_check ${CMAKE_CURRENT_SOURCE_DIR}/app/server_verify_check.cpp)
target_link_libraries(server_verify_check PRIVATE server PkgConfig::HTTPLIB)
target_include_directories(server_verify_check PRIVATE ${PROJECT_SOURCE_DIR})
brackmoor_server_program_test(NAME program.server_verifies_battle_ends
  COMMAND server_verify_check $<TARGET_FILE:brackmoor-server> $<TARGET_FILE:fake_verify> $<TARGET_FILE:title_account_tool>
          ${CMAKE_BINARY_DIR}/test-data/server_verify<engine> ${PROJECT_SOURCE_DIR}/assets
  PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION "verify check passed")

# A stage the game played against brackmoor-server, its end judged by the real verifier: granted as
# played; refused, granting nothing, when changed, cut, given a summon on a taken cell or sent unlogged.
if(TARGET brackmoor-verify)
  add_executable(played_end_check ${CMAKE_CURRENT_SOURCE_DIR}/app/verify_server/PlayedEndCheck.cpp)
  target_link_libraries(played_end_check PRIVATE PkgConfig::HTTPLIB PkgConfig::LIBPQ nlohmann_json::nlohmann_json Threads::Threads)
  target_include_directories(played_end_check PRIVATE ${PROJECT_SOURCE_DIR})
  add_test(NAME program.server_judges_played_ends
           COMMAND played_end_check $<TARGET_FILE:brackmoor> $<TARGET_FILE:brackmoor-server> $<TARGET_FILE:brackmoor-verify>
                   $<TARGET_FILE:title_account_tool> ${PROJECT_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/test-data/played_end
                   ${CMAKE_CURRENT_SOURCE_DIR}/app/scripts/title_new_player.txt
                   ${CMAKE_CURRENT_SOURCE_DIR}/app/scripts/results_lost_end_answer.txt)
  set_tests_properties(program.server_judges_played_ends PROPERTIES TIMEOUT 400 PASS_REGULAR_EXPRESSION "played end check passed")
endif()
