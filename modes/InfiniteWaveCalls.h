// The endless-wave start's answer as the window reads it: the backend takes the hearts and
// answers the wallet's new total, which the wallet shown takes when present.
#pragma once
#include <optional>

#include "backend/ResponseBase.h"

class ResponseStartInfiniteWave : public ResponseErrorController {
public:
    std::optional<int> Heart;
    engine::Coroutine Apply() override;
};
BRACKMOOR_RESPONSE_JSON(ResponseStartInfiniteWave, (Heart, "Heart"))
