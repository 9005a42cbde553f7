# Runs the game in an offscreen window for some frames, writes a screenshot and checks it has the
# window's size (as the game reports it), shows pictures (the colour variety of icons, not boxes),
# and drew every sprite from its picture
# (the trace's count of sprites without one is 0).
# Inputs: GAME, CHECKER, WORK (a scratch folder), ASSETS; in the sanitizer build PRELOAD (libraries to
# load first, ":"-separated) and LSAN_SUPPRESSIONS (see tests/CMakeLists.txt).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/../WindowRunEnv.cmake)
execute_process(
  COMMAND ${GAME} --assets ${ASSETS} --data-dir ${WORK}/data --frames 20 --trace --screenshot ${WORK}/shot.png
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
message("${out}${err}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the game exited with ${result}")
endif()
if(NOT out MATCHES "sprites missing 0\n")
  message(FATAL_ERROR "the game drew sprites without a picture")
endif()
if(NOT out MATCHES "window ([0-9]+)x([0-9]+)")
  message(FATAL_ERROR "the game did not report its window")
endif()
set(width ${CMAKE_MATCH_1})
set(height ${CMAKE_MATCH_2})
execute_process(COMMAND ${CHECKER} ${WORK}/shot.png ${width} ${height} --icons RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the screenshot failed its check")
endif()
