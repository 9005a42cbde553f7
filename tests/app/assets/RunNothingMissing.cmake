# A new player's first minutes and one battle of each mode, checked for names the assets lack: the
# title through the three tutorial battles into the lobby, then (the account given the stages and
# level the modes ask) a stage of chapter 2, a reverse stage, a daily dungeon, the endless wave and a
# versus battle, each a launch of its own. No launch may log a bundle that is not downloaded, a
# picture not found, a template or a figure missing.
# Inputs: GAME, ASSETS, WORK, NEWCOMER_SCRIPT, IDLE_SCRIPT, TITLE_TOOL.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(forbidden "not downloaded|Could not found|has no template|no figure")
set(failures "")

function(run_game name)
  execute_process(COMMAND ${GAME} --headless --trace --data-dir ${WORK}/data --assets ${ASSETS} --seed 5 ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 200)
  set(text "${out}${err}")
  string(REGEX MATCHALL "[^\n]*(${forbidden})[^\n]*" bad "${text}")
  list(REMOVE_DUPLICATES bad)
  list(LENGTH bad count)
  message("${name}: exit ${result}, ${count} missing-name lines")
  foreach(line ${bad})
    message("  ${line}")
  endforeach()
  if(count GREATER 0 OR NOT result EQUAL 0)
    set(failures "${failures} ${name}" PARENT_SCOPE)
  endif()
  set(last_run "${text}" PARENT_SCOPE)
endfunction()

run_game(newcomer --input ${NEWCOMER_SCRIPT} --frames 11000 --until MainScene)
if(NOT last_run MATCHES "battle start Stage 1003" OR NOT last_run MATCHES "scene MainScene")
  message(FATAL_ERROR "the newcomer's run did not go through the tutorial battles into the lobby")
endif()
foreach(change "stage 1001 3" "stage 1002 3" "stage 1003 3" "stage 1004 3" "stage 1005 3" "stage 1025 3"
               "statistic PlayerLevel 7")
  separate_arguments(words UNIX_COMMAND "${change}")
  execute_process(COMMAND ${TITLE_TOOL} ${WORK}/data/backend.db ${words} RESULT_VARIABLE changed)
  if(NOT changed EQUAL 0)
    message(FATAL_ERROR "the account tool could not make the change \"${change}\"")
  endif()
endforeach()
foreach(mode "stage:1026|battle start Stage 1026" "reverse:11001|battle start Reverse 11001"
             "dungeon:1020|battle start DailyDungeon 1020" "endless|battle start InfiniteWave" "pvp|battle start PVP")
  string(REPLACE "|" ";" parts "${mode}")
  list(GET parts 0 start)
  list(GET parts 1 started)
  # A script makes the backend's clock the scripted one, whose Tuesday opens dungeon 1020.
  run_game(${start} --input ${IDLE_SCRIPT} --start-battle ${start} --frames 1500)
  if(NOT last_run MATCHES "${started}")
    set(failures "${failures} ${start}(no start)")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "runs with missing names or failures:${failures}")
endif()
message("nothing-missing run passed")
