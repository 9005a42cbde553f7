/*
 * The lambdas cast the widgets' plain ints to the framework's enums where needed. The sound
 * manager is looked up on every call, so with none present a press stays silent.
 */
#include "widgets/WidgetHooks.h"

#include "framework/SoundManager.h"
#include "framework/StringTable.h"
#include "widgets/ButtonSound.h"
#include "widgets/LocalizedTextHook.h"

void InstallWidgetHooks() {
    LocalizedTextHook::TextOf = [](int id) { return StringTable::GetString(id); };
    LocalizedTextHook::FontOf = [](int style) { return StringTable::GetFont(static_cast<StringFontStyle>(style)); };
    ButtonSound::PlayEffectSound = [](int sound) {
        if (auto* manager = SoundManager::Instance.Get()) manager->PlayUISound(static_cast<EffectSoundType>(sound));
    };
}
