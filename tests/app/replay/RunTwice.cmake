# Runs the game headless on one script twice with one seed, each on a fresh data folder, and checks
# that the two traces are the same line for line, backend calls and the digests of their answers
# included; a third run with another seed must answer differently (the seed reaches the backend).
# Inputs: GAME, WORK, ASSETS, FRAMES, INPUT, SEED, OTHER_SEED, EXPECT (';'-separated regexes).
function(run_game name seed out_var)
  file(REMOVE_RECURSE ${WORK}/${name})
  execute_process(COMMAND ${GAME} --headless --trace --seed ${seed} --data-dir ${WORK}/${name} --assets ${ASSETS}
                          --frames ${FRAMES} --input ${INPUT}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "run ${name} exited with ${result}:\n${out}${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

run_game(first ${SEED} first)
run_game(second ${SEED} second)
message("${first}")
if(NOT first STREQUAL second)
  file(WRITE ${WORK}/first.txt "${first}")
  file(WRITE ${WORK}/second.txt "${second}")
  message(FATAL_ERROR "two runs with seed ${SEED} traced differently (see ${WORK}/first.txt and second.txt)")
endif()
foreach(pattern ${EXPECT})
  if(NOT first MATCHES "${pattern}")
    message(FATAL_ERROR "the trace lacks \"${pattern}\"")
  endif()
endforeach()
run_game(other ${OTHER_SEED} other)
string(REGEX MATCH "answer StartStageBattle [^\n]*" mine "${first}")
string(REGEX MATCH "answer StartStageBattle [^\n]*" theirs "${other}")
if(mine STREQUAL theirs)
  message(FATAL_ERROR "seeds ${SEED} and ${OTHER_SEED} gave the same backend answer: the seed does not reach the backend")
endif()
message("replay passed")
