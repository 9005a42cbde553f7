# A battle played on to what its result leads to: two launches of `brackmoor --headless --seed SEED
# --input SCRIPT --trace`, each on its own copy of one account, must print the same trace (every
# "[frame] category text" line: battle steps, backend calls and answers, windows, scenes, taps),
# hold the lines of EXPECT in that order, none of REJECT, and each line of COUNT ("line=n") n times.
#
# With START the account is a new one moved past the tutorial battles (tutorial step TUTORIAL, 9
# unless given; LEVEL its account level, STAGES the stage rows, ','-separated, it holds cleared with 3 stars) and
# each launch goes straight into `--start-battle START`. Without START each launch is a new
# player's first: from the title on an empty data folder, SCRIPT doing the login itself.
# ENV ("NAME=value", ';'-separated) is the launches' environment; FRAMES (6000 unless given) their
# frames and RUN_TIMEOUT (150 s unless given) the seconds each may take.
# Inputs: GAME, ASSETS, WORK, TUTORIAL_SCRIPT, TITLE_TOOL, SCRIPT, SEED, EXPECT, and the optional
# ones above.
if(NOT FRAMES)
  set(FRAMES 6000)
endif()
if(NOT RUN_TIMEOUT)
  set(RUN_TIMEOUT 150)
endif()
if(NOT TUTORIAL)
  set(TUTORIAL 9)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_game data env out_var)
  set(prefix "")
  if(env)
    set(prefix ${CMAKE_COMMAND} -E env ${env})
  endif()
  execute_process(COMMAND ${prefix} ${GAME} --headless --trace --data-dir ${data} --assets ${ASSETS} ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${RUN_TIMEOUT})
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the launch exited with ${result}:\n${out}${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

function(account_change)
  execute_process(COMMAND ${TITLE_TOOL} ${WORK}/account/backend.db ${ARGN} RESULT_VARIABLE changed)
  if(NOT changed EQUAL 0)
    message(FATAL_ERROR "the account tool could not make the change \"${ARGN}\"")
  endif()
endfunction()

if(START)
  run_game(${WORK}/account "" first --input ${TUTORIAL_SCRIPT} --until BattleScene --frames 3000)
  account_change(tutorial ${TUTORIAL})
  if(LEVEL)
    account_change(statistic PlayerLevel ${LEVEL})
  endif()
  string(REPLACE "," ";" stages "${STAGES}")
  foreach(row ${stages})
    account_change(stage ${row} 3)
  endforeach()
endif()

foreach(run one two)
  set(args --seed ${SEED} --input ${SCRIPT} --frames ${FRAMES})
  if(START)
    file(COPY ${WORK}/account/ DESTINATION ${WORK}/${run})
    list(APPEND args --start-battle ${START})
  endif()
  run_game(${WORK}/${run} "${ENV}" out_${run} ${args})
  string(REGEX MATCHALL "\\[[0-9]+\\] [a-z]+ [^\n]*" lines "${out_${run}}")
  list(JOIN lines "\n" trace_${run})
endforeach()
if(NOT trace_one STREQUAL trace_two)
  message(FATAL_ERROR "the two runs traced differently:\n${trace_one}\n---\n${trace_two}")
endif()

set(rest "${trace_one}")
foreach(pattern ${EXPECT})
  string(FIND "${rest}" "${pattern}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the trace lacks \"${pattern}\" after the lines before it:\n${trace_one}")
  endif()
  string(LENGTH "${pattern}" length)
  math(EXPR at "${at} + ${length}")
  string(SUBSTRING "${rest}" ${at} -1 rest)
endforeach()
foreach(pattern ${REJECT})
  string(FIND "${trace_one}" "${pattern}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the trace has \"${pattern}\":\n${trace_one}")
  endif()
endforeach()
foreach(entry ${COUNT})
  string(REGEX MATCH "^(.*)=([0-9]+)$" parsed "${entry}")
  set(line "${CMAKE_MATCH_1}")
  set(expected "${CMAKE_MATCH_2}")
  string(REGEX MATCHALL " ${line}[ \n]" all "${trace_one}\n")
  list(LENGTH all seen)
  if(NOT seen EQUAL expected)
    message(FATAL_ERROR "\"${line}\" is traced ${seen} times, expected ${expected}:\n${trace_one}")
  endif()
endforeach()
message("result flow passed")
