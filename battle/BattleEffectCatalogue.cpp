/*
 * Turns a text catalogue into object templates that are built on demand. EnsureInstalled reads the
 * text, Parse checks it line by line, and Install keeps the entries and registers a source that
 * looks them up by name and passes the match to MakeTemplate. The entries and the installed flag
 * are shared by the whole program. Calling Install first makes a later EnsureInstalled do nothing,
 * which is how a caller supplies its own entries.
 */
#include "battle/BattleEffectCatalogue.h"

#include <charconv>
#include <cmath>
#include <set>

#include "battle/BattleBundles.h"
#include "battle/BattleEffectSplash.h"
#include "battle/BattleGate.h"
#include "battle/BattleHelpWay.h"
#include "battle/BattleHooks.h"
#include "battle/EffectController.h"
#include "battle/MissileController.h"
#include "data/CsvUtility.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/BundleTemplates.h"
#include "engine/Collider2D.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "framework/BundleNames.h"

namespace BattleEffectCatalogue {
namespace {
const char* const kFile = "effects.csv";
// Parse reads cells by fixed position, so a change of order here must also be made in its cell
// indexes and its header message.
const char* const kColumns[] = {"kind", "name", "duration", "sound", "sound_length", "impact", "splash_half_width",
                                "splash_half_height"};
constexpr std::size_t kColumnCount = 8;

// A function-local static is created on first use, so the list exists however early it is asked
// for.
std::vector<Entry>& Installed() {
    static std::vector<Entry> entries;
    return entries;
}
bool gInstalled = false;

// An empty cell reads as 0. Otherwise the whole cell must be a finite number of 0 or more: "1.5"
// passes, while "1.5s", "-1" and "inf" fail.
bool ReadNumber(std::string_view cell, float& out) {
    cell = CsvUtility::Trim(cell);
    if (cell.empty()) {
        out = 0;
        return true;
    }
    auto [p, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), out);
    return ec == std::errc() && p == cell.data() + cell.size() && std::isfinite(out) && out >= 0;
}

std::optional<Kind> ReadKind(std::string_view word) {
    if (word == "effect") return Kind::Effect;
    if (word == "missile") return Kind::Missile;
    if (word == "gate") return Kind::Gate;
    if (word == "pathhint") return Kind::PathHint;
    if (word == "material") return Kind::Material;
    return std::nullopt;
}
}  // namespace

// Errors are appended to the caller's list, which is not cleared. Each `return fail(...)` leaves
// only the lambda for the current line, so reading goes on with the next one.
std::vector<Entry> Parse(const std::string& text, const std::string& fileName, std::vector<std::string>& errors) {
    std::vector<Entry> entries;
    std::set<std::string> names;
    bool header = false;
    std::vector<std::string_view> cells;
    CsvUtility::ForEachLine(text, [&](std::string_view line, int number) {
        if (CsvUtility::Trim(line).empty()) return;
        auto fail = [&](const std::string& why) { errors.push_back(fileName + ": line " + std::to_string(number) + ": " + why); };
        cells.clear();
        // Asks for one cell more than the format has, so that a surplus cell can show up in the
        // count checks.
        CsvUtility::SplitCells(line, kColumnCount + 1, cells);
        if (!header) {
            // Set even when the header turns out wrong: that gives one error, and the following
            // lines are still read by position.
            header = true;
            bool same = cells.size() == kColumnCount;
            for (std::size_t i = 0; same && i < kColumnCount; ++i) same = CsvUtility::Trim(cells[i]) == kColumns[i];
            if (!same) fail("the header is not kind,name,duration,sound,sound_length,impact,splash_half_width,splash_half_height");
            return;
        }
        if (cells.size() != kColumnCount) return fail("a line has " + std::to_string(kColumnCount) + " cells");
        Entry e;
        e.line = number;
        auto kind = ReadKind(CsvUtility::Trim(cells[0]));
        if (!kind) return fail("unknown kind '" + std::string(CsvUtility::Trim(cells[0])) + "'");
        e.kind = *kind;
        e.name = std::string(CsvUtility::Trim(cells[1]));
        e.sound = std::string(CsvUtility::Trim(cells[3]));
        e.impact = std::string(CsvUtility::Trim(cells[5]));
        if (e.name.empty()) return fail("no name");
        if (!ReadNumber(cells[2], e.duration) || !ReadNumber(cells[4], e.soundLength) ||
            !ReadNumber(cells[6], e.splash.x) || !ReadNumber(cells[7], e.splash.y))
            return fail("durations, lengths and half sizes are numbers of 0 or more");
        if (!e.impact.empty() && e.kind != Kind::Missile) return fail("only a missile has an impact effect");
        if ((e.splash.x > 0 || e.splash.y > 0) && e.kind != Kind::Effect) return fail("only an effect has a splash");
        // Checked last, so a line rejected for another reason does not claim its name and a later
        // good line can still use it. Of two good lines with one name, the first is kept.
        if (!names.insert(e.name).second) return fail("'" + e.name + "' is listed twice");
        entries.push_back(std::move(e));
    });
    if (!header) errors.push_back(fileName + ": no header line");
    return entries;
}

// The entry is captured by value, so a template keeps working after Install replaces the list.
std::shared_ptr<const engine::Template> MakeTemplate(const Entry& entry) {
    return std::make_shared<const engine::Template>(entry.name, [entry](engine::GameObject& root) {
        engine::AudioClip clip{entry.sound, entry.soundLength, BundleNames::Battle_Sound};
        switch (entry.kind) {
            case Kind::Effect: {
                root.AddComponent<EffectController>()->mAudioClip = clip;
                auto* particles = root.AddComponent<engine::ParticleSystem>();
                particles->duration = entry.duration;
                root.AddComponent<engine::AudioSource>()->clip = clip;
                // One positive half size is enough: 0.5 by 0 still adds the splash.
                if (entry.splash.x > 0 || entry.splash.y > 0)
                    root.AddComponent<BattleEffectSplash>()->mIncreasePosition = entry.splash;
                break;
            }
            case Kind::Missile: {
                auto* missile = root.AddComponent<MissileController>();
                missile->mNextEffect = entry.impact;
                missile->mAudioClip = clip;
                missile->MissileName = entry.name;
                auto* collider = root.AddComponent<engine::Collider2D>();
                collider->isTrigger = true;
                collider->size = {0.25f, 0.25f};
                root.AddComponent<EffectController>()->mAudioClip = clip;
                root.AddComponent<engine::ParticleSystem>()->duration = entry.duration;
                break;
            }
            case Kind::Gate: {
                auto controller = std::make_shared<engine::AnimatorController>();
                controller->name = entry.name;
                // A gate without a duration closes in half a second.
                controller->states.push_back({"Close", entry.duration > 0 ? entry.duration : 0.5f, false});
                root.AddComponent<engine::Animator>()->SetController(controller);
                root.AddComponent<engine::ParticleSystem>()->loop = true;
                root.AddComponent<engine::AudioSource>()->clip = clip;
                root.AddComponent<BattleGate>();
                break;
            }
            case Kind::PathHint:
                root.AddComponent<engine::ParticleSystem>()->loop = true;
                // The hook may be unset, in which case the hint is built without a path finder.
                // When set, it runs before BattleHelpWay is added.
                if (BattleHooks::AddPathFinder) BattleHooks::AddPathFinder(root);
                root.AddComponent<BattleHelpWay>();
                break;
            // The root gets no components, yet the name still resolves to a template.
            case Kind::Material: break;
        }
    });
}

void Install(std::vector<Entry> entries) {
    Installed() = std::move(entries);
    gInstalled = true;
    // The source searches the current list at each request, so entries installed later take effect
    // without a copy to refresh. An unknown name gives a null template.
    engine::BundleTemplates::RegisterSource(BundleNames::Battle_Effect, [](const std::string& name) {
        for (const Entry& e : Installed())
            if (e.name == name) return MakeTemplate(e);
        return std::shared_ptr<const engine::Template>();
    });
}

void EnsureInstalled() {
    if (gInstalled) return;
    auto text = BattleBundles::ReadText(BundleNames::Battle_Effect, "effects");
    if (!text) {
        engine::Log::Error(std::string("BattleEffect: the bundle has no ") + kFile);
        // Installing an empty list also sets the flag, so a missing catalogue is reported once and
        // not read again on each call.
        Install({});
        return;
    }
    std::vector<std::string> errors;
    auto entries = Parse(*text, kFile, errors);
    for (auto& e : errors) engine::Log::Error("BattleEffect: " + e);
    Install(std::move(entries));
}

// Refers to the live list: empty until something is installed, and its contents change with the
// next Install.
const std::vector<Entry>& Entries() { return Installed(); }

}  // namespace BattleEffectCatalogue
