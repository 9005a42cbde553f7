/*
 * Builds the two button colour sets from the shared colours; the unavailable-looking one starts
 * from the standard set and overwrites four of its states.
 */
#include "framework/GameDef.h"

namespace GameDef {

engine::ColorBlock ColorDef::GetStandardButtonColorBlock() {
    engine::ColorBlock block;
    block.normalColor = BUTTON_NORMAL;
    block.highlightedColor = BUTTON_HIGHLIGHTED;
    block.pressedColor = BUTTON_PRESSED;
    block.selectedColor = engine::Color::Clear();
    block.disabledColor = BUTTON_DISABLE;
    block.colorMultiplier = 1;
    block.fadeDuration = 0.1f;
    return block;
}

engine::ColorBlock ColorDef::GetDisableButtonColorBlock() {
    // selectedColor, colorMultiplier and fadeDuration carry over from the standard set.
    engine::ColorBlock block = GetStandardButtonColorBlock();
    block.normalColor = BUTTON_DISABLE;
    block.highlightedColor = BUTTON_DISABLE;
    block.pressedColor = BUTTON_PRESSED;
    block.disabledColor = BUTTON_DISABLE;
    return block;
}

}  // namespace GameDef
