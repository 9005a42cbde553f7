// The reveal of a card the player has just obtained for the first time: the grade's effect plays,
// then, after REVEAL_SECONDS, the card; a tap on the card opens its details (the info-only card
// popup, the battle's in "BattleScene", the lobby's elsewhere). The player model's card merge
// opens it once per new card and waits for each to close (OpenNewCardReveal below, behind
// PlayerModelServices::OpenNewCardPopup). Opening and closing stop a reveal still running, so a
// closed card never shows up over the next one.
#pragma once
#include <memory>

#include "backend/CardData.h"
#include "cards/slot/CardSlot.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/EnumList.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

// One effect object per grade, set in the template.
class GradeEffectList : public EnumList<GradeType, engine::Ref<engine::GameObject>> {};

class PopupUpdateCard : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;
    static constexpr float REVEAL_SECONDS = 0.7f;
    static constexpr const char* TEMPLATE = "Prefab/UI/PopupUpdateCard";

    static inline engine::Ref<PopupUpdateCard> Instance;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup(const CardData& data);
    void OnClickCard();
    void Close() override;
    void OnBackButton() override { Close(); }

    bool IsOpen() const { return static_cast<bool>(mResult); }
    const CardData& Data() const { return mData; }

    engine::Ref<CardSlot> mCard;
    GradeEffectList mGradeEffects;
    engine::Ref<engine::GameObject> mObj_BackEffect;

private:
    static engine::Routine CoWaitFx(engine::Ref<PopupUpdateCard> self);
    static engine::Routine CoWaitInfo(engine::Ref<PopupUpdateCard> self, CardData card);

    CardData mData;
    Result mResult;
    engine::Coroutine mReveal;
    engine::Coroutine mInfo;
};

// Reveals a new card with the current scene's reveal popup, made from its template under the
// scene's first canvas root when the scene has none yet. Null (logged) when it cannot be made.
std::shared_ptr<WindowResult<>> OpenNewCardReveal(const CardData& card);
