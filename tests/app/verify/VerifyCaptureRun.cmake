# Plays one battle of the real game on a copy of an account (verify_capture_tool: the game with
# its in-process backend) and keeps its end call as a replay request: ${OUT}.
# With WINDOW the battle is played in SDL's offscreen window on the real clock, as a player plays it.
# Inputs: TOOL, ASSETS, ACCOUNT (a data folder), WORK, OUT, SCRIPT, START, SEED, FRAMES, and WINDOW,
# PRELOAD and LSAN_SUPPRESSIONS (tests/app/WindowRunEnv.cmake), optional.
file(REMOVE_RECURSE ${WORK})
file(COPY ${ACCOUNT}/ DESTINATION ${WORK})
file(REMOVE ${OUT})
set(headless --headless)
if(WINDOW)
  set(headless)
  include(${CMAKE_CURRENT_LIST_DIR}/../WindowRunEnv.cmake)
endif()
execute_process(COMMAND ${TOOL} ${OUT} ${headless} --trace --data-dir ${WORK} --assets ${ASSETS} --seed ${SEED}
                        --input ${SCRIPT} --start-battle ${START} --frames ${FRAMES}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 500)
string(REGEX MATCHALL "\\[[0-9]+\\] (battle|backend|input) [^\n]*" lines "${out}")
list(JOIN lines "\n" trace)
message("${trace}")
if(NOT result EQUAL 0 OR NOT EXISTS ${OUT})
  message(FATAL_ERROR "no end call was captured (exit ${result}):\n${err}")
endif()
message("verify capture made")
