/*
 * Turns the command line into an Options value, holds the help text, and works out from the
 * options and the environment whether to open a window and where the data folder is. ParseOptions
 * goes through the arguments once, from left to right, and stops at the first malformed one with a
 * message in `error`. When an option is repeated, the last value wins. The one rule that joins two
 * options is checked after the loop, so their order does not matter.
 */
#include "Options.h"

#include "backend/HttpTransport.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace {
// Accepts plain decimal digits that fill the whole text. "60" gives 60; "60s" stops at the s and
// fails the end check; an empty text, "-1" and a number beyond 64 bits fail in from_chars. `out`
// can already be changed when this returns false, as with "60s", so use it only on success.
bool ParseCount(std::string_view text, uint64_t& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}
}  // namespace

// The list is written by hand, so an option added to ParseOptions has to be added here as well.
const char* UsageText() {
    return "usage: brackmoor [options]\n"
           "  --help               this text\n"
           "  --headless           no window; frames run flat out on a fixed 1/60 s clock\n"
           "  --fixed-step         in the window too, each frame is 1/60 s of game time (scripted runs)\n"
           "  --frames N           run N frames, then exit\n"
           "  --seed N             seed of the game's random generator and of the in-process backend's\n"
           "  --data-dir DIR       folder of the save store and logs (default $XDG_DATA_HOME/brackmoor)\n"
           "  --assets DIR         folder of the shipped assets (default ./assets)\n"
           "  --check-data DIR     load the data tables from DIR, print each table's rows, exit\n"
           "  --check-assets DIR   list every bundle, sprite, figure, template and clip the game names\n"
           "                       that the assets folder DIR lacks; exit 1 when any is missing\n"
           "  --backend URL        brackmoor-server at http://127.0.0.1:PORT (default: in-process,\n"
           "                       on backend.db in the data folder)\n"
           "  --screenshot FILE    when the run ends, write the window's last frame to FILE as PNG\n"
           "  --screenshots DIR    pictures of the window into DIR: each scene once settled, every 20 s\n"
           "                       of frames after, and the last frame\n"
           "  --debug-labels       in the window, write each figure's name and animation under it\n"
           "  --trace              print a line per scene change, window, backend call and battle step\n"
           "  --until SCENE        exit 0 once SCENE has loaded; exit 1 if it has not within --frames\n"
           "  --input FILE         scripted input: wait NAME, tap NAME, text NAME TEXT, hold NAME N,\n"
           "                       scroll NAME, back, frames N (tests/app/scripts/ has examples);\n"
           "                       taps go where the control is drawn, and one that reaches anything\n"
           "                       else exits 3; the in-process backend's clock then starts at a fixed moment\n"
           "  --exit-after-input   exit 0 once the input script has run to its end; exit 1 if it has not\n"
           "                       within --frames\n"
           "  --start-battle MODE  after the login, straight into a battle: stage:ID, reverse:ID,\n"
           "                       dungeon:ID, endless or pvp\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the next argument as the option's value and moves `i` onto it, so the loop's own
        // step then lands on the next option. With "--frames 60 --trace", `i` goes from 1 to 2
        // here and the loop continues at 3. The value is not inspected, so one that starts with
        // dashes is taken as it is.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // A view into argv; assigning it to the string fields of Options makes a copy.
        std::string_view v;
        if (a == "--help" || a == "-h") {
            // Does not end the parse, so a malformed option after --help is still reported.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fixed-step") {
            o.fixedStep = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // Zero is accepted and means the same as leaving the option out: run until quit.
            if (!ParseCount(v, o.frames)) {
                error = "--frames takes a whole number, not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            // Parsed into a local first because Options::seed is optional: a seed of 0 is a given
            // seed, different from none.
            uint64_t seed = 0;
            if (!ParseCount(v, seed)) {
                error = "--seed takes a whole number, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            // An empty value looks the same as no option at all, and ResolveDataDir then uses its
            // defaults.
            o.dataDir = v;
        } else if (a == "--assets") {
            if (!value(v)) return std::nullopt;
            o.assetsDir = v;
        } else if (a == "--screenshots") {
            if (!value(v)) return std::nullopt;
            o.screenshots = v;
        } else if (a == "--debug-labels") {
            o.debugLabels = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--until") {
            if (!value(v)) return std::nullopt;
            o.until = v;
        } else if (a == "--input") {
            if (!value(v)) return std::nullopt;
            o.input = v;
        } else if (a == "--exit-after-input") {
            o.exitAfterInput = true;
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            o.screenshot = v;
        } else if (a == "--backend") {
            if (!value(v)) return std::nullopt;
            std::string why;
            // The address is checked here so that a bad one is reported before the game starts.
            // Only the text is kept.
            if (!HttpTransport::ParseUrl(std::string(v), why)) {
                error = "--backend: " + why;
                return std::nullopt;
            }
            o.backend = v;
        } else if (a == "--start-battle") {
            if (!value(v)) return std::nullopt;
            std::string why;
            o.startBattle = DeveloperBattleStart::Parse(v, why);
            // Parse returns an empty optional for a mode it cannot read and gives the reason in
            // `why`.
            if (!o.startBattle) {
                error = "--start-battle: " + why;
                return std::nullopt;
            }
        } else if (a == "--check-data") {
            if (!value(v)) return std::nullopt;
            o.checkData = v;
        } else if (a == "--check-assets") {
            if (!value(v)) return std::nullopt;
            o.checkAssets = v;
        } else {
            // There are no positional arguments, so a stray word such as "foo" ends up here too.
            error = "unknown option '" + std::string(a) + "'";
            return std::nullopt;
        }
    }
    // An empty --input value counts as missing, since there would be no script whose end could be
    // reached.
    if (o.exitAfterInput && o.input.empty()) {
        error = "--exit-after-input needs --input";
        return std::nullopt;
    }
    return o;
}

bool WantsWindow(const Options& options) {
    if (options.headless) return false;
    // One variable with a value is enough. A variable that is set but empty counts as absent.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

std::string ResolveDataDir(const Options& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    // As above, an empty variable is skipped. With XDG_DATA_HOME set to /data the folder is
    // /data/brackmoor; without it, a HOME of /home/me gives /home/me/.local/share/brackmoor.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/brackmoor";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/brackmoor";
    // With neither variable to go by, the folder is relative to the directory the game was started
    // in.
    return "brackmoor-data";
}
