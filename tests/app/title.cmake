# Program tests of the title process: the real game, headless, against the in-process backend,
# each run on a fresh data folder.
add_executable(title_account_tool ${CMAKE_CURRENT_LIST_DIR}/title/AccountTool.cpp)
target_link_libraries(title_account_tool PRIVATE server)
target_compile_definitions(title_account_tool PRIVATE BRACKMOOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

set(title_run -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets -DFRAMES=3000)
set(title_script ${CMAKE_CURRENT_LIST_DIR}/title/RunTitle.cmake)
set(title_scripts ${CMAKE_CURRENT_LIST_DIR}/scripts)

# A first launch: guest login, a new account, every table, a nickname, the tutorial battle.
add_test(NAME program.title_new_player
  COMMAND ${CMAKE_COMMAND} ${title_run} -DWORK=${CMAKE_BINARY_DIR}/test-data/title_new_player -DUNTIL=BattleScene
          -DINPUT=${title_scripts}/title_new_player.txt
          "-DEXPECT=window open PopupSelectLogin;backend call Guest;backend call InitializedUser;backend call Combine;title game data loaded;window open PopupNickname;backend call CreateNickname;backend call StartStageBattle;scene BattleScene"
          "-DREJECT=scene MainScene"
          "-DDATA_FILES=analytics.jsonl|Bootstrap_1_StartTitleProcess;attribution.jsonl|\"start\""
          -P ${title_script})

# A table carrying an animal class this build does not know: the row is kept with one warning,
# and the first launch runs on into the tutorial battle.
add_test(NAME program.title_unknown_table_value
  COMMAND ${CMAKE_COMMAND} ${title_run} -DWORK=${CMAKE_BINARY_DIR}/test-data/title_unknown_table_value
          -DUNTIL=BattleScene -DINPUT=${title_scripts}/title_new_player.txt
          "-DTABLE_EDIT=animal.csv|\n1000002,310002,311002,0,|\n1000002,310002,311002,9,"
          "-DEXPECT=title game data loaded;scene BattleScene"
          "-DEXPECT_LOG=animal line 3 column class: Value 9 is not a member of ClassType"
          -P ${title_script})

# A player past the tutorial battles goes straight to the lobby, asked for nothing.
add_test(NAME program.title_returning_player
  COMMAND ${CMAKE_COMMAND} ${title_run} -DWORK=${CMAKE_BINARY_DIR}/test-data/title_returning_player -DUNTIL=MainScene
          -DUNTIL_FIRST=BattleScene -DINPUT_FIRST=${title_scripts}/title_new_player.txt
          -DACCOUNT_TOOL=$<TARGET_FILE:title_account_tool> "-DACCOUNT_CHANGE=tutorial;3"
          "-DEXPECT=backend call Guest;backend call Combine;scene MainScene"
          "-DREJECT=PopupSelectLogin;PopupNickname;StartStageBattle;scene BattleScene"
          -P ${title_script})

# A backend that cannot be reached: the error popups, then the login step again.
add_test(NAME program.title_login_retried
  COMMAND ${CMAKE_COMMAND} ${title_run} -DWORK=${CMAKE_BINARY_DIR}/test-data/title_login_retried
          -DBACKEND=http://127.0.0.1:9 -DINPUT=${title_scripts}/title_retry_login.txt -DMIN_LOGINS=2
          "-DEXPECT=window open GlobalPopupManager;window close GlobalPopupManager;title restart from Login;title step Login"
          "-DREJECT=scene MainScene;scene BattleScene"
          -P ${title_script})

# A banned account: the backend refuses the login, the popup says so and the game ends.
add_test(NAME program.title_banned_account
  COMMAND ${CMAKE_COMMAND} ${title_run} -DWORK=${CMAKE_BINARY_DIR}/test-data/title_banned_account
          -DUNTIL_FIRST=BattleScene -DINPUT_FIRST=${title_scripts}/title_new_player.txt
          -DACCOUNT_TOOL=$<TARGET_FILE:title_account_tool> -DACCOUNT_CHANGE=ban
          -DINPUT=${title_scripts}/title_confirm_once.txt -DEXIT=0
          "-DEXPECT=backend call Guest;window open GlobalPopupManager;window close GlobalPopupManager"
          "-DREJECT=InitializedUser;title restart;scene MainScene;scene BattleScene" -DMAX_LOGINS=1
          -P ${title_script})

foreach(t program.title_new_player program.title_unknown_table_value program.title_returning_player program.title_login_retried
          program.title_banned_account)
  set_tests_properties(${t} PROPERTIES TIMEOUT 180 PASS_REGULAR_EXPRESSION "title run passed")
endforeach()
