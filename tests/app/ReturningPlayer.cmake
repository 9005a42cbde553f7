# Launch helpers of the program tests that play a returning player: headless launches on one data
# folder, account-tool changes between them, trace checks, and an offscreen launch whose screenshot
# png_check reads. Include after GAME, WORK, ASSETS, ACCOUNT_TOOL and CHECKER are set.

# A headless launch; its trace goes to out_var. Extra arguments go to the game.
function(run_game input out_var)
  execute_process(COMMAND ${GAME} --headless --trace --data-dir ${WORK}/data --assets ${ASSETS} --frames 3000
                          --input ${input} ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  message("${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the launch with ${input} exited with ${result}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# One account-tool command on the test's backend; its output goes to tool_out.
function(account_tool)
  execute_process(COMMAND ${ACCOUNT_TOOL} ${WORK}/data/backend.db ${ARGN} RESULT_VARIABLE changed
                  OUTPUT_VARIABLE out)
  if(NOT changed EQUAL 0)
    message(FATAL_ERROR "the account tool could not do ${ARGN}")
  endif()
  set(tool_out "${out}" PARENT_SCOPE)
endfunction()

# The lines must come in this order.
function(expect_in_order trace)
  set(rest "${trace}")
  foreach(pattern ${ARGN})
    string(FIND "${rest}" "${pattern}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the trace lacks \"${pattern}\" after the lines before it")
    endif()
    string(LENGTH "${pattern}" length)
    math(EXPR at "${at} + ${length}")
    string(SUBSTRING "${rest}" ${at} -1 rest)
  endforeach()
endfunction()

function(expect_count trace pattern wanted)
  string(REGEX MATCHALL "${pattern}" found "${trace}")
  list(LENGTH found count)
  if(NOT count EQUAL wanted)
    message(FATAL_ERROR "the trace holds \"${pattern}\" ${count} times, not ${wanted}")
  endif()
endfunction()

# A launch in an offscreen window that saves a screenshot to png; its trace must match shown, and
# png_check must pass on the picture with the given points, and every sprite drawn must have had its
# picture. A sanitizer build draws slowly, hence the time.
# Include WindowRunEnv.cmake before the first one.
function(window_shot input png shown)
  execute_process(
    COMMAND ${GAME} --assets ${ASSETS} --data-dir ${WORK}/data --frames 900 --input ${input} --trace
            --screenshot ${png}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 360)
  message("${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the windowed launch with ${input} exited with ${result}")
  endif()
  if(NOT out MATCHES "${shown}")
    message(FATAL_ERROR "the windowed launch with ${input} never showed \"${shown}\"")
  endif()
  if(NOT out MATCHES "sprites missing 0\n")
    string(REGEX MATCH "sprites missing [^\n]*" missing "${out}")
    message(FATAL_ERROR "the windowed launch with ${input} drew sprites without a picture: ${missing}")
  endif()
  if(NOT out MATCHES "window ([0-9]+)x([0-9]+)")
    message(FATAL_ERROR "the game did not report its window")
  endif()
  execute_process(COMMAND ${CHECKER} ${png} ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${ARGN} RESULT_VARIABLE checked)
  if(NOT checked EQUAL 0)
    message(FATAL_ERROR "the screenshot ${png} failed its check")
  endif()
endfunction()
