/*
 * Steps a mode index on each click and shows the matching list entry, as a label's text or as an
 * icon's sprite. Start looks up the widgets, connects the button and draws the current mode. A
 * click then advances the index, redraws and calls the owner's callback last, so the callback
 * already reads the new CurrentIndex. An index outside a list that has entries is logged and
 * leaves the display as it was.
 */
#include "widgets/ButtonSort.h"

#include "engine/Log.h"
#include "widgets/LocalizedTextHook.h"

namespace {
void LogIndexError(const engine::Component& c, const char* what, int index, std::size_t size) {
    engine::Log::Error(std::string(what) + " on '" + c.gameObject().Name() + "': mode " + std::to_string(index) +
                       " is outside its " + std::to_string(size) + " entries");
}

// Wraps at the end: with 3 entries, 1 goes to 2 and 2 goes to 0. An index already past the end
// also returns to 0, so the next click recovers from it.
int NextIndex(int index, std::size_t size) {
    int next = index + 1;
    return next >= static_cast<int>(size) ? 0 : next;
}
}  // namespace

void ButtonSort::FindLabel() {
    // Searches only while no label is held, which lets UpdateLanguage work even before Start has
    // run.
    if (!mText) mText = engine::Ref<engine::Text>(GetComponentInChildren<engine::Text>(true));
}

bool ButtonSort::IndexInList(const char* operation) const {
    // The size is cast to int so that a negative index is compared as negative instead of turning
    // into a huge unsigned number.
    if (CurrentIndex >= 0 && CurrentIndex < static_cast<int>(StringIndexList.size())) return true;
    LogIndexError(*this, operation, CurrentIndex, StringIndexList.size());
    return false;
}

void ButtonSort::Start() {
    // mButton doubles as the set-up mark: once it is held, another Start adds no second listener,
    // which would skip a mode on each click.
    if (!mButton) {
        mButton = engine::Ref<engine::Button>(GetComponent<engine::Button>());
        if (auto* button = mButton.Get()) {
            // The listener keeps a Ref and resolves it on each click, so a click that arrives
            // after this component is gone does nothing.
            engine::Ref<ButtonSort> self(this);
            button->onClick.AddListener([self] {
                if (auto* sort = self.Get()) sort->OnClickChangeLanguage();
            });
        }
        FindLabel();
    }
    auto* label = mText.Get();
    if (!label) return;
    // Having no modes is accepted here: the label is blanked and the range check, which would log
    // an error, is not reached.
    if (StringIndexList.empty()) {
        label->text.clear();
        return;
    }
    if (!IndexInList("ButtonSort")) return;
    // The two hooks differ when unset: the font stays as it is, while the text below becomes
    // empty.
    if (LocalizedTextHook::FontOf) label->font = LocalizedTextHook::FontOf(FontStyle);
    label->text = LocalizedTextHook::TextOf ? LocalizedTextHook::TextOf(StringIndexList[CurrentIndex]) : std::string();
}

void ButtonSort::UpdateLanguage() {
    FindLabel();
    auto* label = mText.Get();
    if (!label || !IndexInList("ButtonSort")) return;
    label->text = LocalizedTextHook::TextOf ? LocalizedTextHook::TextOf(StringIndexList[CurrentIndex]) : std::string();
}

void ButtonSort::OnClickChangeLanguage() {
    // With no modes an index of 0 or more lands on 0, and neither the redraw nor the callback
    // follows.
    CurrentIndex = NextIndex(CurrentIndex, StringIndexList.size());
    if (StringIndexList.empty()) return;
    UpdateLanguage();
    if (callBack) callBack();
}

// Same one-time set-up as ButtonSort::Start, but it goes straight on to UpdateImage, so an empty
// list is logged as an error here instead of being accepted.
void ButtonSortImage::Start() {
    if (!mButton) {
        mButton = engine::Ref<engine::Button>(GetComponent<engine::Button>());
        if (auto* button = mButton.Get()) {
            engine::Ref<ButtonSortImage> self(this);
            button->onClick.AddListener([self] {
                if (auto* sort = self.Get()) sort->OnClickChangeImage();
            });
        }
        if (auto* icon = transform().Find("Image_Icon")) mImage = engine::Ref<engine::Image>(icon->gameObject().GetComponent<engine::Image>());
    }
    UpdateImage();
}

void ButtonSortImage::UpdateImage() {
    if (!mImage)
        if (auto* icon = transform().Find("Image_Icon")) mImage = engine::Ref<engine::Image>(icon->gameObject().GetComponent<engine::Image>());
    if (CurrentIndex < 0 || CurrentIndex >= static_cast<int>(ImageList.size())) {
        LogIndexError(*this, "ButtonSortImage", CurrentIndex, ImageList.size());
        return;
    }
    if (auto* image = mImage.Get()) image->sprite = ImageList[CurrentIndex];
}

void ButtonSortImage::OnClickChangeImage() {
    CurrentIndex = NextIndex(CurrentIndex, ImageList.size());
    if (ImageList.empty()) return;
    UpdateImage();
    if (callBack) callBack();
}
