# Runs the game headless with --start-battle on a fresh data folder and checks what it printed.
# Inputs: GAME, WORK, ASSETS, CASE, SCRIPT (a first launch's input for --start-battle),
# TUTORIAL_SCRIPT (a first launch into the tutorial battle), NOTICE_SCRIPT (closes the
# battle-upgrade notice), TITLE_TOOL, OPEN_TOOL.
#   new_account  a new account, --seed 7: the battle starts on its map with the seed the backend
#                dealt, and the backend holds the open battle with that seed
#   twice        an account past the tutorial, its notice seen, two runs of 6000 frames with
#                --seed 7: the battle lines are the same, and the battle ends
#   bad_id       an id the tables lack: a message and exit code 2
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_game out_var result_var)
  execute_process(COMMAND ${GAME} --headless --trace --data-dir ${WORK}/data --assets ${ASSETS} ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 150)
  message("${out}${err}")
  set(${out_var} "${out}${err}" PARENT_SCOPE)
  set(${result_var} ${result} PARENT_SCOPE)
endfunction()

function(battle_lines text out_var)
  string(REGEX MATCHALL "\\[[0-9]+\\] battle [^\n]*" lines "${text}")
  set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

if(CASE STREQUAL "new_account")
  run_game(out result --seed 7 --input ${SCRIPT} --start-battle stage:1001 --until BattleScene --frames 3000)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the game did not reach BattleScene (exit ${result})")
  endif()
  # The battle draws from the seed the backend dealt and keeps in the open battle.
  if(NOT out MATCHES "\\[[0-9]+\\] battle start Stage 1001 map=Stage_Cemetery seed=([0-9]+)")
    message(FATAL_ERROR "the trace lacks the battle's start")
  endif()
  set(seed ${CMAKE_MATCH_1})
  if(out MATCHES "scene MainScene")
    message(FATAL_ERROR "the run went through the lobby")
  endif()
  execute_process(COMMAND ${OPEN_TOOL} ${WORK}/data/backend.db RESULT_VARIABLE open OUTPUT_VARIABLE stored)
  message("${stored}")
  if(NOT open EQUAL 0 OR NOT stored MATCHES "\"id\":1001" OR NOT stored MATCHES "\"mode\":1")
    message(FATAL_ERROR "the backend holds no open battle of stage 1001")
  endif()
  if(NOT stored MATCHES "\"seed\":${seed}[,}]")
    message(FATAL_ERROR "the battle's seed ${seed} is not the one the backend keeps")
  endif()
elseif(CASE STREQUAL "twice")
  run_game(first result --input ${TUTORIAL_SCRIPT} --until BattleScene --frames 3000)
  execute_process(COMMAND ${TITLE_TOOL} ${WORK}/data/backend.db tutorial 3 RESULT_VARIABLE changed)
  if(NOT changed EQUAL 0)
    message(FATAL_ERROR "the account could not be moved past the tutorial")
  endif()
  # The battle-upgrade notice shows in the first battle only; both compared runs come after it.
  run_game(notice result --input ${NOTICE_SCRIPT} --start-battle stage:1001 --frames 600)
  if(NOT notice MATCHES "window open PopupChangeBattleUpgrade")
    message(FATAL_ERROR "the first battle past the tutorial showed no battle-upgrade notice")
  endif()
  run_game(one result --seed 7 --start-battle stage:1001 --frames 6000)
  run_game(two result --seed 7 --start-battle stage:1001 --frames 6000)
  battle_lines("${one}" lines_one)
  battle_lines("${two}" lines_two)
  if(NOT lines_one STREQUAL lines_two)
    message(FATAL_ERROR "the two runs differ:\n${lines_one}\n---\n${lines_two}")
  endif()
  if(NOT lines_one MATCHES "battle start Stage 1001 map=Stage_Cemetery seed=[0-9]+" OR NOT lines_one MATCHES "battle end Stage")
    message(FATAL_ERROR "the battle did not start and end: ${lines_one}")
  endif()
elseif(CASE STREQUAL "bad_id")
  run_game(out result --input ${SCRIPT} --start-battle stage:999999 --frames 3000)
  if(NOT result EQUAL 2 OR NOT out MATCHES "no stage row 999999")
    message(FATAL_ERROR "an unknown stage gave exit ${result}")
  endif()
else()
  message(FATAL_ERROR "unknown CASE ${CASE}")
endif()
message("start-battle run passed")
