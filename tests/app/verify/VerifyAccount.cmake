# Makes the account the captured battles start from: a new player's first launch (the title into
# the tutorial battle), then moved past the tutorial with the changes CHANGES names
# ("tutorial 9|statistic PlayerLevel 7|stage 1001 3", '|'-separated), in ${WORK}/account.
# Inputs: GAME, ASSETS, WORK, TUTORIAL_SCRIPT, TITLE_TOOL, CHANGES.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${GAME} --headless --data-dir ${WORK}/account --assets ${ASSETS} --input ${TUTORIAL_SCRIPT}
                        --until BattleScene --frames 3000
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 200)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the first launch did not reach the battle (exit ${result}):\n${out}${err}")
endif()
string(REPLACE "|" ";" changes "${CHANGES}")
foreach(change ${changes})
  separate_arguments(words UNIX_COMMAND "${change}")
  execute_process(COMMAND ${TITLE_TOOL} ${WORK}/account/backend.db ${words} RESULT_VARIABLE changed)
  if(NOT changed EQUAL 0)
    message(FATAL_ERROR "the account tool could not make the change \"${change}\"")
  endif()
endforeach()
message("verify account made")
