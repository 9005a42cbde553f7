// A reward's currency flight started over a popup is drawn over the popup's dim.
#include <gtest/gtest.h>

#include "StageSelectFixture.h"
#include "engine/DrawList.h"
#include "lobby/ChapterSelectPopup.h"
#include "lobby/CurrencyController.h"

using namespace engine;

namespace {

using CurrencyFlightTest = StageSelectTest;

TEST_F(CurrencyFlightTest, AFlightFromAPopupIsDrawnOverItsDim) {
    auto* popup = registry->PopupPrepareStage();
    ASSERT_TRUE(popup);
    popup->OpenPanel();
    // The popup gets two frames before the flight starts, so the flight is the later of the two.
    Frames(2);
    auto* flight = CurrencyController::Instance.Get();
    ASSERT_TRUE(flight);
    flight->Play(CurrencyType::Gold, true);
    Frames(10);
    auto items = CollectDrawList(eng.world());
    // Later items are drawn over earlier ones, so positions in the list stand for depth. -1 means
    // not found; the assertions after the loop rule that out before the two are compared.
    long lastDim = -1, icon = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind != DrawItem::Kind::Image) continue;
        const DrawItem& item = items[i];
        // The dim: a dark see-through box over the whole screen.
        bool dim = item.name.empty() && item.color.r == 0 && item.color.g == 0 && item.color.b == 0 &&
                   item.color.a > 0 && item.color.a < 1 && item.rect.width >= 720 && item.rect.height >= 1280;
        // The last match wins, so with several dims the icon must lie over the topmost one.
        if (dim) lastDim = static_cast<long>(i);
        // The icon is recognised by its sprite name, as the draw list carries no link to the
        // flight.
        if (items[i].name == ResourceManager::Instance->CurrencyGold) icon = static_cast<long>(i);
    }
    ASSERT_GE(lastDim, 0) << "the popup's dim is drawn";
    ASSERT_GE(icon, 0) << "the icon is drawn";
    EXPECT_GT(icon, lastDim);
}

}  // namespace
