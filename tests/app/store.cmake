# Program tests of the store page: the real game, headless, against the in-process backend; an
# account past the tutorial battles with gems to spend enters "MainScene" and each launch plays
# one script of store purchases under its own ads or purchase outcome.
set(store_scripts ${CMAKE_CURRENT_LIST_DIR}/scripts)
add_test(NAME program.store_purchases
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets -DFRAMES=3000
          -DWORK=${CMAKE_BINARY_DIR}/test-data/store_purchases -DSEED=7 -DFIRST_INPUT=${store_scripts}/title_new_player.txt
          -DACCOUNT_TOOL=$<TARGET_FILE:title_account_tool> "-DACCOUNT_CHANGE=currency FC 1000"
          -DINPUT_1=${store_scripts}/store_gold_chests.txt -DENV_1=BRACKMOOR_ADS_OUTCOME=rewarded
          "-DEXPECT_1=scene MainScene;backend call BuyGold;backend call OpenFreeChest;window open PopupGotcha;store toast 50012;window open PopupPotInfo;backend call OpenAdsChest;window open PopupGotcha;store toast 50013"
          "-DCOUNT_1=backend call BuyGold=1;backend call OpenFreeChest=1;backend call OpenAdsChest=1"
          -DINPUT_2=${store_scripts}/store_closed_video.txt -DENV_2=BRACKMOOR_ADS_OUTCOME=closed
          "-DEXPECT_2=scene MainScene;window open PopupPotInfo"
          "-DCOUNT_2=backend call OpenAdsChest=0"
          -DINPUT_3=${store_scripts}/store_gem_pack.txt -DENV_3=BRACKMOOR_PURCHASE_OUTCOME=paid
          "-DEXPECT_3=scene MainScene;backend call UpdatePurchaseProductData;backend call PurchasePayCash;backend call GetInventory;store spent 0.99"
          "-DCOUNT_3=backend call UpdatePurchaseProductData=1;backend call PurchasePayCash=1"
          -P ${CMAKE_CURRENT_LIST_DIR}/lobby/RunLobby.cmake)
set_tests_properties(program.store_purchases PROPERTIES TIMEOUT 400 PASS_REGULAR_EXPRESSION "lobby run passed")

# Packages and the pass: a package purchase cancelled at the store sends nothing; the pass bought
# on its page is recorded and granted once and its offer goes; the warrior package paid for is
# credited once, opens each of its two chests and shows one purchase fewer left.
add_test(NAME program.store_packages
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DASSETS=${PROJECT_SOURCE_DIR}/assets -DFRAMES=3000
          -DWORK=${CMAKE_BINARY_DIR}/test-data/store_packages -DSEED=7 -DFIRST_INPUT=${store_scripts}/title_new_player.txt
          -DACCOUNT_TOOL=$<TARGET_FILE:title_account_tool> "-DACCOUNT_CHANGE=currency FC 1000"
          -DINPUT_1=${store_scripts}/store_package_cancelled.txt -DENV_1=BRACKMOOR_PURCHASE_OUTCOME=cancelled
          "-DEXPECT_1=scene MainScene;window open PopupHiddenPackage"
          "-DCOUNT_1=backend call UpdatePurchaseProductData=0;backend call PurchasePackages=0"
          -DINPUT_2=${store_scripts}/store_pass.txt -DENV_2=BRACKMOOR_PURCHASE_OUTCOME=paid
          "-DEXPECT_2=scene MainScene;store pass offer shown;backend call UpdatePurchaseProductData;backend call PurchasePayShamanPass;store pass offer hidden"
          "-DCOUNT_2=backend call UpdatePurchaseProductData=1;backend call PurchasePayShamanPass=1"
          -DINPUT_3=${store_scripts}/store_package_paid.txt -DENV_3=BRACKMOOR_PURCHASE_OUTCOME=paid
          "-DEXPECT_3=scene MainScene;store package package_warrior limit 3/3;backend call UpdatePurchaseProductData;backend call PurchasePackages;backend call OpenPackageChest;backend call OpenPackageChest;backend call GetInventory;store package package_warrior limit 2/3;input back;window open GlobalPopupManager"
          "-DCOUNT_3=backend call UpdatePurchaseProductData=1;backend call PurchasePackages=1;backend call OpenPackageChest=2"
          -P ${CMAKE_CURRENT_LIST_DIR}/lobby/RunLobby.cmake)
set_tests_properties(program.store_packages PROPERTIES TIMEOUT 400 PASS_REGULAR_EXPRESSION "lobby run passed")

# The general tab with its package list, a half-done reveal, the pot preview, the spending-reward
# tab, a hidden offer, the honour-bell store and the season-pass page drawn in an offscreen window
# (SDL's offscreen video driver, no display needed).
add_executable(store_screenshots ${CMAKE_CURRENT_LIST_DIR}/store/StoreScreenshots.cpp)
target_link_libraries(store_screenshots PRIVATE store engine_sdl PkgConfig::SDL2)
add_test(NAME program.store_screenshots
  COMMAND store_screenshots ${PROJECT_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/test-data/store_screenshots)
brackmoor_window_test(program.store_screenshots)

set_tests_properties(program.store_screenshots PROPERTIES FIXTURES_SETUP store_screenshot)
# The general tab's packages show their currencies, chests and cards as pictures, not boxes.
add_test(NAME program.store_screenshot_shows_pictures
  COMMAND png_check ${CMAKE_BINARY_DIR}/test-data/store_screenshots/general.png 388 691 --icons)
set_tests_properties(program.store_screenshot_shows_pictures PROPERTIES FIXTURES_REQUIRED store_screenshot)
