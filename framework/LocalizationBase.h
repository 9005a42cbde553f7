// Base of the components that show table texts (texts, fonts, images, option lists): it holds
// the process's current language and the set of enabled localised components. A component
// re-applies itself when it is enabled and whenever the language changes, the tables are
// reloaded or the debug ids are toggled.
#pragma once
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "framework/SupportedLanguage.h"

class LocalizationBase : public engine::Component {
public:
    // KR until the start-up applies the option record's language.
    static SupportedLanguage Language();
    // Stores the language and re-applies every enabled localised component.
    static void SetLanguage(SupportedLanguage language);
    // Re-applies every enabled localised component, in no fixed order.
    static void UpdateEnabledList();
    // The enabled localised components still alive.
    static std::vector<LocalizationBase*> EnabledList();

    // Re-applies this component.
    void Apply() { OnLanguageChanged(); }

    // Joins the enabled set and applies the current language at once. Overrides call this first.
    void OnEnable() override;
    // Leaves the enabled set. Overrides call this.
    void OnDisable() override;
    void OnDestroy() override;

    virtual void OnLanguageChanged() = 0;
    // The control this component drives; null while it has none.
    virtual engine::Component* GetTargetUIComponent() = 0;

private:
    static std::vector<std::weak_ptr<LocalizationBase>>& Enabled();
    void Leave();
};
