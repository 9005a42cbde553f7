/*
 * Holds one language for the process and a list of weak references to the enabled components.
 * OnEnable puts a component on the list and applies it, and OnDisable and OnDestroy both take it
 * off through Leave. SetLanguage stores the new value, then has UpdateEnabledList call
 * OnLanguageChanged on the listed components.
 */
#include "framework/LocalizationBase.h"

#include <algorithm>

namespace {
SupportedLanguage gLanguage = SupportedLanguage::KR;
}

std::vector<std::weak_ptr<LocalizationBase>>& LocalizationBase::Enabled() {
    static std::vector<std::weak_ptr<LocalizationBase>> enabled;
    return enabled;
}

SupportedLanguage LocalizationBase::Language() { return gLanguage; }

void LocalizationBase::SetLanguage(SupportedLanguage language) {
    // Stored before the update, because components read Language() while they re-apply.
    gLanguage = language;
    UpdateEnabledList();
}

std::vector<LocalizationBase*> LocalizationBase::EnabledList() {
    auto& enabled = Enabled();
    std::erase_if(enabled, [](const std::weak_ptr<LocalizationBase>& entry) { return entry.expired(); });
    std::vector<LocalizationBase*> live;
    for (auto& entry : enabled)
        if (auto component = entry.lock(); component && engine::IsAlive(*component)) live.push_back(component.get());
    return live;
}

void LocalizationBase::UpdateEnabledList() {
    // A snapshot held strongly: a component may disable or destroy others while it applies.
    std::vector<std::shared_ptr<LocalizationBase>> snapshot;
    for (auto& entry : Enabled())
        if (auto component = entry.lock()) snapshot.push_back(std::move(component));
    // Tested right before the call, so a component that an earlier one switched off in this pass
    // is skipped. One enabled during the pass is not in the snapshot, but its own OnEnable applies
    // it.
    for (auto& component : snapshot)
        if (engine::IsAlive(*component) && component->IsActiveAndEnabled()) component->OnLanguageChanged();
}

void LocalizationBase::OnEnable() {
    auto self = std::static_pointer_cast<LocalizationBase>(shared_from_this());
    auto& enabled = Enabled();
    bool present = std::any_of(enabled.begin(), enabled.end(),
                               [&](const std::weak_ptr<LocalizationBase>& entry) { return entry.lock() == self; });
    // Enabling twice adds no second entry, yet the texts are applied again.
    if (!present) enabled.push_back(self);
    OnLanguageChanged();
}

void LocalizationBase::OnDisable() { Leave(); }

void LocalizationBase::OnDestroy() { Leave(); }

void LocalizationBase::Leave() {
    auto& enabled = Enabled();
    std::erase_if(enabled, [this](const std::weak_ptr<LocalizationBase>& entry) {
        auto component = entry.lock();
        return !component || component.get() == this;
    });
}
