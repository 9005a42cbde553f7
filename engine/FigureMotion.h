// How a figure moves while it plays an animation: a pose (offset, stretch, lean, fade, flash and
// glow) that is a pure function of the animation's name, how far it has played, its length and
// its first event. The presenter draws a figure's picture in its pose each frame; nothing in the
// game reads it back, so a battle runs the same with or without a window.
//
// Offsets are shares of the figure's height (dx positive: toward where the figure faces, dy
// positive: up); a stretch scales about the figure's feet; a lean (degrees) tips it forward about
// its feet. The motions by animation:
//   idle, idle2       breathing (idle2 also sways)
//   walk              a bob of two steps a pass, with a waddle
//   attack            a wind-up, then a lunge forward that peaks at the blow (the first event)
//   hit               a flash and a knock back
//   skill, skill1,
//   summon, upgrade   a pulse that swells and glows
//   lose              a fall backwards, then a fade
//   win               two hops
// Any other animation holds still.
#pragma once
#include <optional>
#include <string_view>

namespace engine {

// Which side a figure fights on, so the presenter can tell the sides apart; None: no side (the
// lobby's figures, a figure no unit holds).
enum class FigureSide { None, Player, Opponent };

struct FigurePose {
    float dx = 0, dy = 0;
    float scaleX = 1, scaleY = 1;
    float lean = 0;
    float alpha = 1;  // times the figure's own
    float flash = 0;  // 0..1: how far the picture is lit toward white
    float glow = 0;   // 0..1: a halo around it

    bool operator==(const FigurePose&) const = default;
};

struct FigureMotion {
    // `seconds` played across loops; a looping animation repeats its pass, another holds its end.
    // `eventTime`: the first event's time in seconds, if any.
    static FigurePose Pose(std::string_view animation, float seconds, float duration, bool loop,
                           std::optional<float> eventTime = std::nullopt);
};

}  // namespace engine
