#include "framework/NicknameRule.h"

#include "data/DataManager.h"
#include "data/NicknameText.h"
#include "framework/GlobalPopupManager.h"
#include "framework/StringConstants.h"

namespace ExtensionComponents {

bool IsBadWords(std::string_view text, const std::vector<std::string>& badWords) {
    return NicknameText::IsBadWord(text, badWords);
}

bool IsBadWords(std::string_view text) { return IsBadWords(text, DataManager::BadWords()); }

int NicknameRefusal(std::string_view text, const std::vector<std::string>& badWords, int minLength, int maxLength) {
    switch (NicknameText::Check(text, badWords, minLength, maxLength)) {
        case NicknameFault::None: return 0;
        case NicknameFault::BadWord: return StringConstants::BAD_WORDS;
        case NicknameFault::Length: return StringConstants::NICKNAME_LENGTH_ERROR;
    }
    return StringConstants::BAD_WORDS;
}

bool IsPossibleCreateNickName(std::string_view text) {
    const auto& settings = DataManager::GameSettings();
    int refusal = NicknameRefusal(text, DataManager::BadWords(), settings.NicknameMinLength, settings.NicknameMaxLength);
    if (refusal == 0) return true;
    if (auto* popup = GlobalPopupManager::Instance.Get())
        popup->Open(StringConstants::TITLE_NOTICE, refusal, StringConstants::CONFIRM, true, nullptr);
    return false;
}

}  // namespace ExtensionComponents
