// The backend calls of the nickname popup: the display-name update (standard call
// "CreateNickname", answered with the name the backend stored) and the paid change
// ("ChangeNickname", which takes the gems). Both run with the click blocker. Tests replace them.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "backend/PendingCall.h"
#include "backend/ResponseQuests.h"

struct NicknameCalls {
    using DisplayNameCall = std::shared_ptr<PendingCall<std::string>>;
    using ChangeCall = std::shared_ptr<PendingCall<std::shared_ptr<ResponseChangeNickname>>>;

    static inline std::function<DisplayNameCall(std::string name)> CreateNickname;
    static inline std::function<ChangeCall()> ChangeNickname;
};
