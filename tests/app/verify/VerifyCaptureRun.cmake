# Plays one battle of the real game on a copy of an account (verify_capture_tool: the game with
# its in-process backend) and keeps its end call as a replay request: ${OUT}.
# Inputs: TOOL, ASSETS, ACCOUNT (a data folder), WORK, OUT, SCRIPT, START, SEED, FRAMES.
file(REMOVE_RECURSE ${WORK})
file(COPY ${ACCOUNT}/ DESTINATION ${WORK})
file(REMOVE ${OUT})
execute_process(COMMAND ${TOOL} ${OUT} --headless --trace --data-dir ${WORK} --assets ${ASSETS} --seed ${SEED}
                        --input ${SCRIPT} --start-battle ${START} --frames ${FRAMES}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
string(REGEX MATCHALL "\\[[0-9]+\\] (battle|backend|input) [^\n]*" lines "${out}")
list(JOIN lines "\n" trace)
message("${trace}")
if(NOT result EQUAL 0 OR NOT EXISTS ${OUT})
  message(FATAL_ERROR "no end call was captured (exit ${result}):\n${err}")
endif()
message("verify capture made")
