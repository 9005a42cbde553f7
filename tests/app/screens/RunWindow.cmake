# A battle in the game's window (SDL's offscreen video driver, no display needed) on the fixed
# frame step (WALL_CLOCK: on the real clock, each frame still one fixed step), played by an input
# script the way a new player taps: a new account through its first
# launch, moved past the tutorial (tutorial step 9; STAGES, ";"-separated, cleared with 3
# stars), then `brackmoor --fixed-step --trace --input SCRIPT --start-battle START --frames FRAMES`.
# The run must print every EXPECT (";"-separated); with GOLDEN its battle lines and result popup's
# line must equal that headless golden run's (the window changes nothing in the battle); with
# CHECKER its last frame is written to a PNG that must show something (with ICONS, the colour
# variety of pictures); every sprite it drew must have had its picture.
# Inputs: GAME, ASSETS, WORK, TUTORIAL_SCRIPT, TITLE_TOOL, SCRIPT, START, FRAMES, EXPECT, STAGES, GOLDEN, CHECKER,
# ICONS, WALL_CLOCK;
# in the sanitizer build PRELOAD and LSAN_SUPPRESSIONS (tests/app/WindowRunEnv.cmake).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${GAME} --headless --data-dir ${WORK}/data --assets ${ASSETS} --input ${TUTORIAL_SCRIPT}
                        --until BattleScene --frames 3000
                RESULT_VARIABLE first OUTPUT_QUIET ERROR_QUIET TIMEOUT 150)
execute_process(COMMAND ${TITLE_TOOL} ${WORK}/data/backend.db tutorial 9 RESULT_VARIABLE moved)
if(NOT moved EQUAL 0)
  message(FATAL_ERROR "the account could not be moved past the tutorial")
endif()
foreach(row ${STAGES})
  execute_process(COMMAND ${TITLE_TOOL} ${WORK}/data/backend.db stage ${row} 3 RESULT_VARIABLE cleared)
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/../WindowRunEnv.cmake)
set(shot_args)
if(CHECKER)
  set(shot_args --screenshot ${WORK}/shot.png)
endif()
set(step_args --fixed-step)
if(WALL_CLOCK)
  set(step_args)
endif()
execute_process(
  COMMAND ${GAME} ${step_args} --trace --seed 5 --data-dir ${WORK}/data --assets ${ASSETS} --input ${SCRIPT}
          --start-battle ${START} --frames ${FRAMES} ${shot_args}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the game exited with ${result}:\n${out}${err}")
endif()
if(NOT out MATCHES "window ([0-9]+)x([0-9]+)")
  message(FATAL_ERROR "the game opened no window:\n${out}${err}")
endif()
set(width ${CMAKE_MATCH_1})
set(height ${CMAKE_MATCH_2})
foreach(expected ${EXPECT})
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "the window run lacks '${expected}':\n${out}")
  endif()
endforeach()
if(NOT out MATCHES "sprites missing 0\n")
  string(REGEX MATCH "sprites missing [^\n]*" missing "${out}")
  message(FATAL_ERROR "the window run drew sprites without a picture: ${missing}")
endif()
if(GOLDEN)
  string(REGEX MATCHALL "\\[[0-9]+\\] (battle [^\n]*|window open Popup[A-Za-z]*Result)" lines "${out}")
  list(JOIN lines "\n" joined)
  file(READ ${GOLDEN} golden)
  if(NOT "${joined}\n" STREQUAL golden)
    message(FATAL_ERROR "the window run's battle differs from ${GOLDEN}:\n${joined}")
  endif()
endif()
if(CHECKER)
  set(icons)
  if(ICONS)
    set(icons --icons)
  endif()
  execute_process(COMMAND ${CHECKER} ${WORK}/shot.png ${width} ${height} ${icons} RESULT_VARIABLE checked)
  if(NOT checked EQUAL 0)
    message(FATAL_ERROR "the screenshot failed its check")
  endif()
endif()
message("window run passed")
