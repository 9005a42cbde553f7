# The season pass and the stage board played by a scripted player: the real game, headless,
# against its in-process backend (tests/app/pass/RunPassPlayer.cmake).
set(pass_scripts ${CMAKE_CURRENT_LIST_DIR}/scripts)
set(pass_run -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets -DSEED=5
    -DFIRST_INPUT=${pass_scripts}/title_new_player.txt -DACCOUNT_TOOL=$<TARGET_FILE:title_account_tool>)

# Before any clear the first step's free reward is refused on the page and nothing is sent; then
# three stages are won (each answer carries the pass record, the step counting 1/3, 2/3, 3/3), a
# chest opened and a card upgraded; the free reward is claimed, the pass bought and the pass
# reward claimed, each granted once, the backend's record showing both taken and the second step
# counting only the chest opened after the first step's claim.
add_test(NAME program.pass_player_claims
  COMMAND ${CMAKE_COMMAND} ${pass_run} -DWORK=${CMAKE_BINARY_DIR}/test-data/pass_player_claims -DFRAMES=12000
          "-DACCOUNT_CHANGE=gold 100000;pieces 200"
          -DINPUT_1=${pass_scripts}/pass_claim_too_early.txt
          "-DEXPECT_1=scene MainScene;store pass shows step 1 at 0/3;input tap MainShamanPassDialog/NormalInfo;store toast 50019"
          "-DCOUNT_1=backend call GetShamanPassItem=0"
          -DINPUT_2=${pass_scripts}/pass_player.txt "-DARGS_2=--start-battle;stage:1001"
          -DENV_2=BRACKMOOR_PURCHASE_OUTCOME=paid
          "-DEXPECT_2=battle end Stage Clear;backend answer EndBattle;player pass step 1 progress 1/3;battle end Stage Clear;player pass step 1 progress 2/3;battle end Stage Clear;player pass step 1 progress 3/3;scene MainScene;backend answer OpenFreeChest;backend answer Upgrade;store pass shows step 1 at 3/3;backend call GetShamanPassItem;store pass step 1 free reward granted;store pass shows step 2 at 0/2;backend call PurchasePayShamanPass;store pass offer hidden;backend call GetShamanPassItem;store pass step 1 pass reward granted;backend answer OpenShamanPassChest;input tap MainShamanPassDialog/PassInfo;store toast 50012;input tap MainShamanPassDialog/NormalInfo;store toast 50012"
          "-DCOUNT_2=backend call GetShamanPassItem=2;backend call PurchasePayShamanPass=1;backend call OpenShamanPassChest=1;store pass step 1 free reward granted=1;store pass step 1 pass reward granted=1"
          "-DSHOW_2=ShamanPassInfo=\"1\":{\"id\":1,\"isNormalBuy\":true,\"isPassBuy\":true,\"progress\":3};ShamanPassInfo=\"2\":{\"id\":2,\"isNormalBuy\":false,\"isPassBuy\":false,\"progress\":1}"
          -P ${CMAKE_CURRENT_LIST_DIR}/pass/RunPassPlayer.cmake)
set_tests_properties(program.pass_player_claims PROPERTIES TIMEOUT 600 PASS_REGULAR_EXPRESSION "pass player run passed")

# After one stage clear the ranking popup's stage board (Easy) lists the player among the backend's
# bots, drawn in an offscreen window: the player's own row first, then the bots from the first
# place on (the three medals below it, a row and the window in colours of their own).
add_test(NAME program.pass_ranking_board
  COMMAND ${CMAKE_COMMAND} ${pass_run} -DWORK=${CMAKE_BINARY_DIR}/test-data/pass_ranking_board -DFRAMES=5000
          -DINPUT_1=${pass_scripts}/pass_one_clear.txt "-DARGS_1=--start-battle;stage:1001"
          "-DEXPECT_1=battle end Stage Clear;backend answer EndBattle;scene MainScene"
          -DWINDOW_INPUT=${pass_scripts}/pass_ranking.txt -DCHECKER=$<TARGET_FILE:png_check>
          "-DWINDOW_EXPECT=window open PopupRank;input tap PopupRank/TabGroup_1;backend call GetLeaderBoard;backend answer GetLeaderBoard #[0-9]+ ok"
          "-DPOINTS=108,797;108,700;108,602;400,895;600,1180"
          ${window_sanitizer_args}
          -P ${CMAKE_CURRENT_LIST_DIR}/pass/RunPassPlayer.cmake)
set_tests_properties(program.pass_ranking_board PROPERTIES TIMEOUT 600 PASS_REGULAR_EXPRESSION "pass player run passed")
