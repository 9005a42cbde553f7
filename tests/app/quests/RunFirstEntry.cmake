# The lobby run of RunLobby.cmake on a copy of the assets whose backend configuration holds one
# coupon: code COUPON_CODE, item "coupon.welcome" shown as "Welcome Gift", exchanged for the goods
# of store row COUPON_STORE. Inputs: those of RunLobby.cmake, with SOURCE_ASSETS in place of ASSETS.
set(ASSETS ${WORK}-assets)
file(REMOVE_RECURSE ${ASSETS})
file(COPY ${SOURCE_ASSETS}/ DESTINATION ${ASSETS})
file(WRITE ${ASSETS}/backend/title.json
  "{\"coupons\": [{\"code\": \"${COUPON_CODE}\", \"itemId\": \"coupon.welcome\", \"displayName\": \"Welcome Gift\", \"maxUses\": 0, \"storeId\": ${COUPON_STORE}}]}\n")
include(${CMAKE_CURRENT_LIST_DIR}/../lobby/RunLobby.cmake)
