# Runs the game headless into the lobby with a fresh data folder: a first launch through the
# tutorial battle's start makes the account, the account tool moves it to tutorial step 9 (and
# makes the changes of ACCOUNT_CHANGE, "currency FC 1000" and the like, ';'-separated), then each
# INPUT script is one launch, after the account changes of its ACCOUNT_CHANGE and under the
# environment of its ENV ("NAME=value"), that must end with
# exit code 0 and a trace that has the lines of its EXPECT list in that order, none of its REJECT
# list, and each line of its COUNT list ("line=n") exactly n times.
# SEED, when set, seeds every launch's game and backend (the chests' cards, then, are the same each
# run). Inputs: GAME, WORK, ASSETS, FRAMES, FIRST_INPUT, ACCOUNT_TOOL, ACCOUNT_CHANGE, SEED, and per
# launch i (1 to 3): INPUT_i, ACCOUNT_CHANGE_i, ENV_i, EXPECT_i (';'-separated regexes, in order),
# REJECT_i, COUNT_i.
include(${CMAKE_CURRENT_LIST_DIR}/../TraceChecks.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_game until input env out_var result_var)
  set(args --headless --trace --data-dir ${WORK}/data --assets ${ASSETS} --frames ${FRAMES} --input ${input})
  if(until)
    list(APPEND args --until ${until})
  endif()
  if(SEED)
    list(APPEND args --seed ${SEED})
  endif()
  set(prefix "")
  if(env)
    set(prefix ${CMAKE_COMMAND} -E env ${env})
  endif()
  execute_process(COMMAND ${prefix} ${GAME} ${args} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 120)
  message("${out}${err}")
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${result_var} ${result} PARENT_SCOPE)
endfunction()

run_game(BattleScene ${FIRST_INPUT} "" first first_result)
if(NOT first_result EQUAL 0)
  message(FATAL_ERROR "the first launch did not reach BattleScene (exit ${first_result})")
endif()
execute_process(COMMAND ${ACCOUNT_TOOL} ${WORK}/data/backend.db tutorial 9 RESULT_VARIABLE changed)
if(NOT changed EQUAL 0)
  message(FATAL_ERROR "the account could not be moved to tutorial step 9")
endif()
function(change_account changes)
  foreach(change ${changes})
    separate_arguments(words UNIX_COMMAND "${change}")
    execute_process(COMMAND ${ACCOUNT_TOOL} ${WORK}/data/backend.db ${words} RESULT_VARIABLE changed)
    if(NOT changed EQUAL 0)
      message(FATAL_ERROR "the account tool could not make the change \"${change}\"")
    endif()
  endforeach()
endfunction()
change_account("${ACCOUNT_CHANGE}")

foreach(i 1 2 3)
  if(NOT INPUT_${i})
    continue()
  endif()
  change_account("${ACCOUNT_CHANGE_${i}}")
  run_game("" ${INPUT_${i}} "${ENV_${i}}" out result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "launch ${i} exited with ${result}, expected 0")
  endif()
  if(NOT out MATCHES "scene MainScene")
    message(FATAL_ERROR "launch ${i} did not reach MainScene")
  endif()
  expect_in_order("launch ${i}" "${out}" "${EXPECT_${i}}")
  expect_none("launch ${i}" "${out}" "${REJECT_${i}}")
  expect_counts("launch ${i}" "${out}" "${COUNT_${i}}")
endforeach()
message("lobby run passed")
