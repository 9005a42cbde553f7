// A window's screenshot checked against the empty screen's, for the screen tests: after the
// window's one-second fade-in the picture must hold several colours and differ from the empty
// screen's set.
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
    return true;
}
