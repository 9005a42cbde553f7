// The backend calls of the nickname popup, both with the click blocker: the display-name update
// (standard call "CreateNickname", answered with the name the backend stored) and the paid
// change (cloud function "ChangeNickname", which takes the gems). They go through the network
// manager; tests replace them with calls they answer themselves.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "backend/NetworkRequest.h"
#include "backend/ResponseQuests.h"
#include "engine/Json.h"

struct NicknameCalls {
    using DisplayNameCall = std::shared_ptr<NetworkRequest<engine::Json>>;
    using ChangeCall = std::shared_ptr<NetworkRequest<ResponseChangeNickname>>;

    static DisplayNameCall SendCreateNickname(std::string name);
    static ChangeCall SendChangeNickname();

    static inline std::function<DisplayNameCall(std::string name)> CreateNickname = SendCreateNickname;
    static inline std::function<ChangeCall()> ChangeNickname = SendChangeNickname;

    // The display-name call's refusal of a rename the backend holds no paid change for.
    static constexpr const char* NOT_PAID = "NicknameChangeNotPaid";

    // The name in a display-name answer; `sent` when the answer names none.
    static std::string StoredName(const NetworkRequest<engine::Json>& call, const std::string& sent);
};
