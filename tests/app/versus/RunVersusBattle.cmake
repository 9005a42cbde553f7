# Runs a versus battle twice with --start-battle pvp, one seed and one input script, and compares the
# battle lines. Inputs: GAME, ASSETS, WORK, TUTORIAL_SCRIPT (a first launch into the tutorial battle),
# SCRIPT (closes the versus popups), TITLE_TOOL (moves the account past the tutorial and to the
# level versus opens at).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_game out_var)
  execute_process(COMMAND ${GAME} --headless --trace --data-dir ${WORK}/data --assets ${ASSETS} ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 150)
  message("${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the game exited with ${result}")
  endif()
  set(${out_var} "${out}${err}" PARENT_SCOPE)
endfunction()

function(tool)
  execute_process(COMMAND ${TITLE_TOOL} ${WORK}/data/backend.db ${ARGN} RESULT_VARIABLE changed)
  if(NOT changed EQUAL 0)
    message(FATAL_ERROR "the account could not be changed: ${ARGN}")
  endif()
endfunction()

run_game(first --input ${TUTORIAL_SCRIPT} --until BattleScene --frames 3000)
tool(tutorial 3)
tool(statistic PlayerLevel 7)
run_game(one --seed 7 --start-battle pvp --input ${SCRIPT} --frames 6000)
run_game(two --seed 7 --start-battle pvp --input ${SCRIPT} --frames 6000)
string(REGEX MATCHALL "\\[[0-9]+\\] (battle|input) [^\n]*" lines_one "${one}")
string(REGEX MATCHALL "\\[[0-9]+\\] (battle|input) [^\n]*" lines_two "${two}")
if(NOT lines_one STREQUAL lines_two)
  message(FATAL_ERROR "the two runs differ:\n${lines_one}\n---\n${lines_two}")
endif()
foreach(step "battle start PVP 0 map=PVPBattleMap seed=" "battle spawn " "battle opponent spawn " "battle opponent summon "
             "battle opponent skill " "battle opponent death " "battle death ")
  string(FIND "${lines_one}" "${step}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the run has no '${step}' line: ${lines_one}")
  endif()
endforeach()
message("versus battle run passed")
