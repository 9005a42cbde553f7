# The profile of a returning player: a first launch makes the account, the account tool moves it
# past the tutorial and gives it beads and gems, the first lobby entry of the day closes its
# popups; the next launch upgrades Heart with beads (exactly one "backend call
# ShamanUpgradeWithBead") and buys and wears colour 2 of the basic skin on the skin tab; a new
# login's profile shows both. A last launch in an offscreen window pictures the profile.
# Inputs: GAME, CHECKER, WORK, ASSETS, FIRST_INPUT, ENTRY_INPUT, UPGRADE_INPUT, AGAIN_INPUT,
# SHOT_INPUT, ACCOUNT_TOOL.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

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

run_game(${FIRST_INPUT} first --until BattleScene)
foreach(change "tutorial;9" "currency;UB;100" "currency;FC;5000")
  execute_process(COMMAND ${ACCOUNT_TOOL} ${WORK}/data/backend.db ${change} RESULT_VARIABLE changed)
  if(NOT changed EQUAL 0)
    message(FATAL_ERROR "the account tool could not set ${change}")
  endif()
endforeach()
run_game(${ENTRY_INPUT} entry)

run_game(${UPGRADE_INPUT} upgraded)
expect_in_order("${upgraded}" "scene MainScene" "window open PopupUserProfile" "profile open Shaman_Basic_S1 heart 0"
                "window open PopupAskShamanUpgrade" "backend call ShamanUpgradeWithBead"
                "window close PopupAskShamanUpgrade" "window open PopupSelectSkinColor" "backend call BuySkinColor"
                "backend call ApplySkin" "window close PopupSelectSkinColor" "window close PopupUserProfile")
expect_count("${upgraded}" "backend call ShamanUpgradeWithBead" 1)
expect_count("${upgraded}" "backend call BuySkinColor" 1)

run_game(${AGAIN_INPUT} again)
expect_in_order("${again}" "scene MainScene" "window open PopupUserProfile" "profile open Shaman_Basic_S2 heart 1")

include(${CMAKE_CURRENT_LIST_DIR}/../WindowRunEnv.cmake)
execute_process(
  COMMAND ${GAME} --assets ${ASSETS} --data-dir ${WORK}/data --frames 900 --input ${SHOT_INPUT} --trace
          --screenshot ${WORK}/profile.png
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
message("${out}${err}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the windowed launch exited with ${result}")
endif()
if(NOT out MATCHES "profile open Shaman_Basic_S2")
  message(FATAL_ERROR "the windowed launch did not open the profile with its figure")
endif()
if(NOT out MATCHES "window ([0-9]+)x([0-9]+)")
  message(FATAL_ERROR "the game did not report its window")
endif()
execute_process(COMMAND ${CHECKER} ${WORK}/profile.png ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${POINTS}
                RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the screenshot failed its check")
endif()
message("profile run passed")
