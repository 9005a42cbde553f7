// A window's screenshot checked against the empty screen's, for the screen tests: after the
// window's one-second fade-in the picture must hold several colours and differ from the empty
// screen's set, and every sprite drawn so far must have had its picture (none drawn as a box).
//
//   const auto empty = ScreenshotColours(screen.folder / "empty.png");
//   popup->OpenPopup();
//   if (!ShotShowsWindow(screen, "popup.png", empty, why)) return Fail(why);
#pragma once
#include <cstdio>
#include <set>
#include <string>

#include "tests/app/window/ScreenHarness.h"
#include "tests/app/window/ScreenshotColours.h"

inline bool ShotShowsWindow(ScreenHarness& screen, const std::string& file, const std::set<ScreenshotPixel>& empty,
                            std::string& why) {
    screen.Steps(70);
    if (!screen.Shoot(file)) {
        why = "no screenshot " + file;
        return false;
    }
    const auto shown = ScreenshotColours(screen.folder / file);
    std::printf("%s: %zu colours\n", file.c_str(), shown.size());
    if (shown.size() < 4 || shown == empty) {
        why = file + " is blank";
        return false;
    }
    const auto missing = screen.window->MissingSprites();
    if (!missing.empty()) {
        why = file + " drew " + std::to_string(missing.size()) + " sprites without a picture:";
        for (const auto& name : missing) why += " " + name;
        return false;
    }
    return true;
}
