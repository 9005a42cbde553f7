# Runs the game twice with --start-battle, one seed and one input script, and compares the battle
# lines. Inputs: GAME, ASSETS, WORK, TUTORIAL_SCRIPT (a first launch into the tutorial battle),
# SCRIPT (the summons and drags), TITLE_TOOL (moves the account past the tutorial).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_game out_var)
  execute_process(COMMAND ${GAME} --headless --trace --data-dir ${WORK}/data --assets ${ASSETS} ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 150)
  message("${out}${err}")
  set(${out_var} "${out}${err}" PARENT_SCOPE)
endfunction()

run_game(first --input ${TUTORIAL_SCRIPT} --until BattleScene --frames 3000)
execute_process(COMMAND ${TITLE_TOOL} ${WORK}/data/backend.db tutorial 3 RESULT_VARIABLE changed)
if(NOT changed EQUAL 0)
  message(FATAL_ERROR "the account could not be moved past the tutorial")
endif()
# A first battle on the account shows the one-time notices (the battle-upgrade popup); the two
# compared runs come after it.
run_game(warm --seed 7 --start-battle stage:1001 --frames 600)
run_game(one --seed 7 --start-battle stage:1001 --input ${SCRIPT} --frames 6000)
run_game(two --seed 7 --start-battle stage:1001 --input ${SCRIPT} --frames 6000)
string(REGEX MATCHALL "\\[[0-9]+\\] (battle|input) [^\n]*" lines_one "${one}")
string(REGEX MATCHALL "\\[[0-9]+\\] (battle|input) [^\n]*" lines_two "${two}")
if(NOT lines_one STREQUAL lines_two)
  message(FATAL_ERROR "the two runs differ:\n${lines_one}\n---\n${lines_two}")
endif()
foreach(step "battle spawn " "battle summon 1000001#1 " "battle summon 2000001#2 " "battle move 2000001#2 (2,-3)->(-1,-3)"
             "battle move 1000001#1 (1,-4)->(3,-3)" "battle shaman hit " "battle death " "battle end Stage")
  string(FIND "${lines_one}" "${step}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the run has no '${step}' line: ${lines_one}")
  endif()
endforeach()
message("units battle run passed")
