// An image whose sprite follows the current language: the table text of its id is the sprite's
// resource path.
#pragma once
#include "engine/Image.h"
#include "engine/Ref.h"
#include "framework/LocalizationBase.h"

class LocalizedImage : public LocalizationBase {
public:
    int StringTableId = -1;

    void OnLanguageChanged() override;
    engine::Component* GetTargetUIComponent() override;

private:
    engine::Ref<engine::Image> mTargetImage;
};
