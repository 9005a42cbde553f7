/*
 * Turns the player's owned skins into bonus texts at each opening. Awake finds one text for each
 * upgrade type, OpenPopup writes the same skin count into all of them and then builds one line for
 * each skin's own buff, and Close completes the caller's result.
 */
#include "cards/PopupSkinStats.h"

#include <string>

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "framework/ControlLookup.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"

void PopupSkinStats::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    // The control name is built from the enum value's name, so renaming either one alone breaks
    // the lookup.
    for (ShamanUpgradeType type : UpgradeTypeTexts::sEnumArray)
        mApplyStats[type] = FindControl<engine::Text>(root, "ApplyStats_" + std::string(engine::EnumName(type)));
    mText_ColorStats = FindControl<engine::Text>(root, "Text_ColorStats");
}

PopupSkinStats::Result PopupSkinStats::OpenPopup() {
    Open();
    const UserManager* model = UserManager::Instance.Get();
    // Four owned skins give 3, shown as "+ 3" for Heart and "+ 3%" for the other types.
    const int extraSkins = model ? static_cast<int>(model->HasSkin.size()) - 1 : 0;
    for (ShamanUpgradeType type : UpgradeTypeTexts::sEnumArray)
        if (auto* text = mApplyStats[type].Get())
            text->text = engine::Format(type == ShamanUpgradeType::Heart ? "+ {0}" : "+ {0}%", extraSkins);
    std::string lines;
    if (model)
        for (const auto& [skinId, colours] : model->HasSkin) {
            // A skin without a row still counts as owned above; it has no buff to show.
            const CharacterSkinProto* row = DataManager::CharacterSkins().Find(skinId);
            if (!row) continue;
            // Value is a fraction for one colour: 0.25 with 2 owned colours gives 50.
            const float percent = row->Value * 100.0f * static_cast<float>(colours.size());
            lines += engine::Format("{0} + {1}%\n", StringTable::GetString(StringConstants::SkinBuffName(row->SkinBuffType)),
                                    percent);
        }
    if (auto* text = mText_ColorStats.Get()) text->text = lines;
    RenewWindowResult(mResult);
    return mResult;
}

void PopupSkinStats::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}
