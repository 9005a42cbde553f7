# A golden battle run: a new account through its first launch, moved past the tutorial battles
# (tutorial step 9), then two runs of `brackmoor --headless --seed SEED --input SCRIPT --trace
# --start-battle START` each on its own copy of that account. The battle lines and the result
# popup's line of both runs must be the same, hold every EXPECT (";"-separated), and equal the
# GOLDEN file (run with -DUPDATE=1 to write it).
# STAGES (optional, ";"-separated) are stage rows the account holds cleared with 3 stars first;
# LEVEL (optional) its account level; FRAMES (optional, 6000 unless given) the frames of each run
# and RUN_TIMEOUT (optional, 150 s unless given) the seconds each may take.
# Inputs: GAME, ASSETS, WORK, TUTORIAL_SCRIPT, TITLE_TOOL, SCRIPT, START, SEED, GOLDEN, EXPECT.
if(NOT FRAMES)
  set(FRAMES 6000)
endif()
if(NOT RUN_TIMEOUT)
  set(RUN_TIMEOUT 150)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_game data out_var)
  execute_process(COMMAND ${GAME} --headless --trace --data-dir ${data} --assets ${ASSETS} ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${RUN_TIMEOUT})
  set(${out_var} "${out}${err}" PARENT_SCOPE)
endfunction()

function(battle_lines text out_var)
  string(REGEX MATCHALL "\\[[0-9]+\\] (battle [^\n]*|window open Popup[A-Za-z]*Result)" lines "${text}")
  list(JOIN lines "\n" joined)
  set(${out_var} "${joined}\n" PARENT_SCOPE)
endfunction()

run_game(${WORK}/account first --input ${TUTORIAL_SCRIPT} --until BattleScene --frames 3000)
execute_process(COMMAND ${TITLE_TOOL} ${WORK}/account/backend.db tutorial 9 RESULT_VARIABLE moved)
if(NOT moved EQUAL 0)
  message(FATAL_ERROR "the account could not be moved past the tutorial")
endif()
if(LEVEL)
  execute_process(COMMAND ${TITLE_TOOL} ${WORK}/account/backend.db statistic PlayerLevel ${LEVEL} RESULT_VARIABLE levelled)
  if(NOT levelled EQUAL 0)
    message(FATAL_ERROR "the account could not be given level ${LEVEL}")
  endif()
endif()
foreach(row ${STAGES})
  execute_process(COMMAND ${TITLE_TOOL} ${WORK}/account/backend.db stage ${row} 3 RESULT_VARIABLE cleared)
  if(NOT cleared EQUAL 0)
    message(FATAL_ERROR "stage ${row} could not be cleared for the account")
  endif()
endforeach()
foreach(run one two)
  file(COPY ${WORK}/account/ DESTINATION ${WORK}/${run})
  run_game(${WORK}/${run} out_${run} --seed ${SEED} --input ${SCRIPT} --start-battle ${START} --frames ${FRAMES})
  battle_lines("${out_${run}}" lines_${run})
endforeach()
if(NOT lines_one STREQUAL lines_two)
  message(FATAL_ERROR "the two runs differ:\n${lines_one}\n---\n${lines_two}")
endif()
foreach(expected ${EXPECT})
  if(NOT lines_one MATCHES "${expected}")
    message(FATAL_ERROR "the run lacks '${expected}':\n${out_one}")
  endif()
endforeach()
if(UPDATE)
  file(WRITE ${GOLDEN} "${lines_one}")
endif()
file(READ ${GOLDEN} golden)
if(NOT lines_one STREQUAL golden)
  message(FATAL_ERROR "the run differs from ${GOLDEN}:\n${lines_one}")
endif()
message("golden run passed")
