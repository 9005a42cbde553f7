// The base of every lobby page (the main, challenge and empty pages here, the store, card and
// season-pass pages in their own folders). A page is a dialog on the page strip under the lobby's
// root panel: it knows that panel, the lobby canvas and its own rectangle, and places itself one
// canvas width per page from the main page when it is first enabled (Start).
#pragma once
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "framework/DialogBase.h"
#include "lobby/MainSwipeType.h"

class MainRootPanel;

class MainDialogBase : public DialogBase {
public:
    // The base creation, then the root panel (two levels up), "MainCanvas" and the own rectangle.
    void Awake() override;
    void Open() override { DialogBase::Open(); }
    virtual void SetupSizes() {}

    engine::RectTransform* Rect() const { return mRect.Get(); }
    // The page's x on the strip (anchored), 0 without a rectangle.
    float AnchoredX() const;

protected:
    // x = pages × canvas width (own y kept), size = the canvas size.
    void PlaceAt(int pagesFromMain);
    float CanvasWidth() const;

    engine::Ref<MainRootPanel> mRootPanel;
    engine::Ref<engine::RectTransform> mMainCanvas;
    engine::Ref<engine::RectTransform> mRect;
};

// The blank pages at the two ends of the strip.
class MainLeftEmptyDialog : public MainDialogBase {
public:
    void Start() override { PlaceAt(MainSwipePages::PagesFromMain(MainSwipeType::LeftEmpty)); }
};

class MainRightEmptyDialog : public MainDialogBase {
public:
    void Start() override { PlaceAt(MainSwipePages::PagesFromMain(MainSwipeType::RightEmpty)); }
};

// The rectangle of the lobby canvas "MainCanvas": the nearest ancestor of that name, else the
// first such object of the scene; null when there is none.
engine::RectTransform* FindMainCanvas(engine::GameObject& from);
