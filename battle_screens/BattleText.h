// One floating number or label over the battle map, pooled by its BattleTextDrawer.
#pragma once
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"

class BattleText : public engine::Component {
public:
    void Awake() override;

    engine::Ref<engine::Image> IconImage;  // may be absent
    engine::Ref<engine::Text> Text;
};
