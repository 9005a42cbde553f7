// The input-blocking cover shown while a blocking backend call runs, with a "Loading..." text
// whose letters appear one by one. NetworkManager shows and hides it through the network UI.
#pragma once
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"

class NetworkClickBlocker : public engine::Component {
public:
    static constexpr std::string_view LOADING = "Loading...";
    static constexpr float kLetterSeconds = 0.04f;

    engine::Ref<engine::Text> mText_Loading;

    // Shows the cover and restarts the loading text, or hides it and stops the text.
    void SetVisible(bool isVisible);
    bool IsVisible() const { return mVisible; }

    // The loading text with its first `visible` letters shown and the rest drawn transparent.
    static std::string LoadingText(size_t visible);

private:
    engine::Routine CoLoading();
    bool mVisible = false;
};
