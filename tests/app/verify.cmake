# The battle verifier (brackmoor-verify) on battles the real game played headless. Two accounts are
# made as a new player would, then moved on with the account tool; each capture plays one battle of
# the game on a copy of one (verify_capture_tool: the game and its in-process backend, the scripts
# tapping through the hit test) and keeps its end call as a replay request; verify_tests replay them.
# BRACKMOOR_VERIFY_PATH names the verifier program for every test that runs it.
set(verify_data ${CMAKE_BINARY_DIR}/test-data/verify)
add_executable(verify_capture_tool ${CMAKE_CURRENT_LIST_DIR}/verify/VerifyCapture.cpp)
target_link_libraries(verify_capture_tool PRIVATE brackmoor_game engine_sdl)

set(verify_account -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets
    -DTUTORIAL_SCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/title_new_player.txt -DTITLE_TOOL=$<TARGET_FILE:title_account_tool>)
# "stage": stages 1-4 cleared, gems for a continue; "modes": account level 7, stages 1-5 and reverse
# stages 1-4 cleared.
add_test(NAME program.verify_account_stage
  COMMAND ${CMAKE_COMMAND} ${verify_account} -DWORK=${verify_data}/account_stage
          "-DCHANGES=tutorial 9|stage 1001 3|stage 1002 3|stage 1003 3|stage 1004 3|currency FC 500"
          -P ${CMAKE_CURRENT_LIST_DIR}/verify/VerifyAccount.cmake)
add_test(NAME program.verify_account_modes
  COMMAND ${CMAKE_COMMAND} ${verify_account} -DWORK=${verify_data}/account_modes
          "-DCHANGES=tutorial 9|statistic PlayerLevel 7|stage 1001 3|stage 1002 3|stage 1003 3|stage 1004 3|stage 1005 3|stage 11001 3|stage 11002 3|stage 11003 3|stage 11004 3"
          -P ${CMAKE_CURRENT_LIST_DIR}/verify/VerifyAccount.cmake)
foreach(account stage modes)
  set_tests_properties(program.verify_account_${account} PROPERTIES TIMEOUT 300
    PASS_REGULAR_EXPRESSION "verify account made" FIXTURES_SETUP verify_account_${account})
endforeach()

# `frames` only stops a capture whose battle never ends: the tool quits once the end call is kept,
# and a loaded machine spends many headless frames waiting for the battle's assets before it opens.
function(add_verify_capture name account script start seed frames)
  cmake_parse_arguments(capture "WINDOW" "ENV" "" ${ARGN})
  set(window)
  if(capture_WINDOW)
    set(window -DWINDOW=ON ${window_sanitizer_args})
  endif()
  add_test(NAME program.verify_capture_${name}
    COMMAND ${CMAKE_COMMAND} -E env ${capture_ENV} ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:verify_capture_tool> -DASSETS=${PROJECT_SOURCE_DIR}/assets
            -DACCOUNT=${verify_data}/account_${account}/account -DWORK=${verify_data}/run_${name}
            -DOUT=${verify_data}/${name}.json -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/${script}
            -DSTART=${start} -DSEED=${seed} -DFRAMES=${frames} ${window}
            -P ${CMAKE_CURRENT_LIST_DIR}/verify/VerifyCaptureRun.cmake)
  set_tests_properties(program.verify_capture_${name} PROPERTIES TIMEOUT 600 PASS_REGULAR_EXPRESSION "verify capture made"
    FIXTURES_REQUIRED verify_account_${account} FIXTURES_SETUP verify_captures)
endfunction()
add_verify_capture(stage stage results_stage_double.txt stage:1005 5 16000)
# The same stage played in the window on the real clock (about 85 s): the window's own screen size
# and its steps as real time owed them.
add_verify_capture(stage_window stage results_stage_double.txt stage:1005 5 20000 WINDOW)
add_verify_capture(stage_continued stage verify_stage_continue.txt stage:1005 3 22000)
add_verify_capture(stage_continued_video stage verify_stage_continue_video.txt stage:1005 3 22000
  ENV BRACKMOOR_ADS_OUTCOME=rewarded)
add_verify_capture(reverse modes results_reverse_retry.txt reverse:11005 5 16700)
add_verify_capture(dungeon modes results_dungeon_lobby.txt dungeon:1020 5 16000)
add_verify_capture(endless modes results_endless_retry.txt endless 5 16000)
add_verify_capture(pvp modes results_pvp_idle.txt pvp 5 20600)
# Every other mode in the window on the real clock too (1.5-3 minutes each).
add_verify_capture(reverse_window modes results_reverse_retry.txt reverse:11005 5 24000 WINDOW)
add_verify_capture(dungeon_window modes results_dungeon_lobby.txt dungeon:1020 5 22000 WINDOW)
add_verify_capture(endless_window modes results_endless_retry.txt endless 5 22000 WINDOW)
add_verify_capture(pvp_window modes results_pvp_idle.txt pvp 5 38000 WINDOW)

add_executable(verify_tests ${CMAKE_CURRENT_LIST_DIR}/verify/VerifyReplayTest.cpp)
target_link_libraries(verify_tests PRIVATE nlohmann_json::nlohmann_json GTest::gtest GTest::gtest_main)
# The program's path is built in; BRACKMOOR_VERIFY_PATH, where set, names another.
target_compile_definitions(verify_tests PRIVATE BRACKMOOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  BRACKMOOR_VERIFY_BUILT_PATH="${BRACKMOOR_VERIFY_PATH}" BRACKMOOR_VERIFY_CAPTURES="${verify_data}")
add_dependencies(verify_tests brackmoor-verify)
gtest_discover_tests(verify_tests DISCOVERY_MODE PRE_TEST PROPERTIES FIXTURES_REQUIRED verify_captures TIMEOUT 300)
