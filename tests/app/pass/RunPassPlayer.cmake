# A scripted player's launches of the real game against its in-process backend: a headless first
# launch through the tutorial battle's start makes the account, the account tool moves it to
# tutorial step 9 and makes the changes of ACCOUNT_CHANGE (';'-separated); then each INPUT_i (1 to
# 3) is one headless launch with the game arguments of ARGS_i (';'-separated, "--start-battle
# stage:1001" and the like) under the environment of ENV_i ("NAME=value"). A launch must end with
# exit code 0 and a trace holding the regexes of EXPECT_i in that order, none of REJECT_i, and each
# line of COUNT_i ("line=n") exactly n times. SHOW_i ("KEY=regex") then checks the player's stored
# user-data entry KEY.
# With WINDOW_INPUT a last launch runs in an offscreen window and writes WORK/window.png, which its
# trace must explain by the regexes of WINDOW_EXPECT in order and CHECKER (png_check) must find
# showing something, the pixels at POINTS differing.
# Inputs: GAME, WORK, ASSETS, FRAMES, SEED, FIRST_INPUT, ACCOUNT_TOOL; optional ACCOUNT_CHANGE, the
# per-launch lists above, and WINDOW_INPUT, WINDOW_FRAMES (600 unless given), WINDOW_EXPECT, CHECKER,
# POINTS; in the sanitizer build PRELOAD and LSAN_SUPPRESSIONS (tests/app/WindowRunEnv.cmake).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(NOT WINDOW_FRAMES)
  set(WINDOW_FRAMES 600)
endif()

function(run_game input env out_var)
  set(prefix "")
  if(env)
    set(prefix ${CMAKE_COMMAND} -E env ${env})
  endif()
  execute_process(COMMAND ${prefix} ${GAME} --trace --data-dir ${WORK}/data --assets ${ASSETS} --seed ${SEED}
                          --input ${input} ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 360)
  message("${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the launch of ${input} exited with ${result}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

function(account_tool out_var)
  execute_process(COMMAND ${ACCOUNT_TOOL} ${WORK}/data/backend.db ${ARGN} RESULT_VARIABLE changed OUTPUT_VARIABLE out)
  if(NOT changed EQUAL 0)
    message(FATAL_ERROR "the account tool could not do \"${ARGN}\"")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/../TraceChecks.cmake)

run_game(${FIRST_INPUT} "" first --headless --until BattleScene --frames 3000)
account_tool(moved tutorial 9)
foreach(change ${ACCOUNT_CHANGE})
  separate_arguments(words UNIX_COMMAND "${change}")
  account_tool(changed ${words})
endforeach()

foreach(i 1 2 3)
  if(NOT INPUT_${i})
    continue()
  endif()
  run_game(${INPUT_${i}} "${ENV_${i}}" out --headless --frames ${FRAMES} ${ARGS_${i}})
  expect_in_order("launch ${i}" "${out}" "${EXPECT_${i}}")
  expect_none("launch ${i}" "${out}" "${REJECT_${i}}")
  expect_counts("launch ${i}" "${out}" "${COUNT_${i}}")
  foreach(entry ${SHOW_${i}})
    string(REGEX MATCH "^([^=]*)=(.*)$" parsed "${entry}")
    set(pattern "${CMAKE_MATCH_2}")
    account_tool(shown show ${CMAKE_MATCH_1})
    if(NOT shown MATCHES "${pattern}")
      message(FATAL_ERROR "launch ${i}: the stored entry does not match \"${pattern}\":\n${shown}")
    endif()
  endforeach()
endforeach()

if(WINDOW_INPUT)
  include(${CMAKE_CURRENT_LIST_DIR}/../WindowRunEnv.cmake)
  run_game(${WINDOW_INPUT} "" out --frames ${WINDOW_FRAMES} --screenshot ${WORK}/window.png)
  expect_in_order("the windowed launch" "${out}" "${WINDOW_EXPECT}")
  if(NOT out MATCHES "window ([0-9]+)x([0-9]+)")
    message(FATAL_ERROR "the game did not report its window")
  endif()
  execute_process(COMMAND ${CHECKER} ${WORK}/window.png ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${POINTS}
                  RESULT_VARIABLE checked)
  if(NOT checked EQUAL 0)
    message(FATAL_ERROR "the screenshot failed its check")
  endif()
endif()
message("pass player run passed")
