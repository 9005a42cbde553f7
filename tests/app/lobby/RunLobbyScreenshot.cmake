# The main lobby page in an offscreen window after the entry's popups: a headless first launch
# makes the account, the account tool moves it past the tutorial, then the windowed launch closes
# the popups and writes a screenshot, which must show something and distinct colours at the
# bottom buttons and the battle entrances.
# Inputs: GAME, CHECKER, WORK, ASSETS, FIRST_INPUT, INPUT, ACCOUNT_TOOL; in the sanitizer build
# PRELOAD and LSAN_SUPPRESSIONS (tests/app/WindowRunEnv.cmake). Optional: TUTORIAL (the account's
# tutorial step, 9 unless given), SHOWN (a trace line the run must have, the entry's last popup
# closed unless given), POINTS (the points png_check compares, the lobby's unless given),
# ACCOUNT_CHANGE (further account-tool changes, ';'-separated) and FRAMES (600 unless given).
# The windowed launch has the time a sanitizer build on a loaded machine needs.
if(NOT TUTORIAL)
  set(TUTORIAL 9)
endif()
if(NOT FRAMES)
  set(FRAMES 600)
endif()
if(NOT SHOWN)
  set(SHOWN "window close PopupHiddenPackage")
endif()
if(NOT POINTS)
  # Bottom buttons (store, cards, lobby, challenge, pass), then the battle and reverse entrances.
  set(POINTS 17,15 161,15 305,15 449,15 593,15 270,155 50,165)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${GAME} --headless --data-dir ${WORK}/data --assets ${ASSETS} --frames 3000 --until BattleScene
                        --input ${FIRST_INPUT}
                RESULT_VARIABLE first TIMEOUT 120)
if(NOT first EQUAL 0)
  message(FATAL_ERROR "the first launch did not reach BattleScene (exit ${first})")
endif()
execute_process(COMMAND ${ACCOUNT_TOOL} ${WORK}/data/backend.db tutorial ${TUTORIAL} RESULT_VARIABLE changed)
if(NOT changed EQUAL 0)
  message(FATAL_ERROR "the account could not be moved to tutorial step ${TUTORIAL}")
endif()
foreach(change ${ACCOUNT_CHANGE})
  separate_arguments(words UNIX_COMMAND "${change}")
  execute_process(COMMAND ${ACCOUNT_TOOL} ${WORK}/data/backend.db ${words} RESULT_VARIABLE changed)
  if(NOT changed EQUAL 0)
    message(FATAL_ERROR "the account tool could not make the change \"${change}\"")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/../WindowRunEnv.cmake)
execute_process(
  COMMAND ${GAME} --assets ${ASSETS} --data-dir ${WORK}/data --frames ${FRAMES} --input ${INPUT} --trace
          --screenshot ${WORK}/lobby.png
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 360)
message("${out}${err}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the game exited with ${result}")
endif()
if(NOT out MATCHES "${SHOWN}")
  message(FATAL_ERROR "the trace lacks \"${SHOWN}\"")
endif()
if(NOT out MATCHES "sprites missing 0\n")
  string(REGEX MATCH "sprites missing [^\n]*" missing "${out}")
  message(FATAL_ERROR "the lobby drew sprites without a picture: ${missing}")
endif()
if(NOT out MATCHES "window ([0-9]+)x([0-9]+)")
  message(FATAL_ERROR "the game did not report its window")
endif()
execute_process(COMMAND ${CHECKER} ${WORK}/lobby.png ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} --icons ${POINTS}
                RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the screenshot failed its check")
endif()
message("lobby screenshot passed")
