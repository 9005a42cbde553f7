// The figures of the "BattlePrefab" bundle: every animal, monster and shaman skin that can stand on
// a battle board (and the shaman figures of the lobby). The bundle holds one catalogue,
// "Figures.json": named skeletons (animations with their lengths and the events keyed in them) and
// one entry per figure naming its skeleton, its touch box and, for shooters, the launch point.
//
// A figure object is built as the units expect it: the root carries the touch box (a Collider2D);
// its first child "Figure" carries the skeleton and its renderer (draw order), and is what the
// monster manager scales by a row's Scale; a shooter has a child "MissilePos". Its picture is the
// bundle's sprite of the figure's name. Monsters whose entry
// says so also carry the monster skill component. The unit component itself is added by whoever
// places the figure.
//
// RegisterBattleFigures makes the catalogue the bundle's template source, so that
// BundleTemplates::Load("BattlePrefab", name) (or LoadAsync) gives the figure of that name; a name
// the catalogue lacks is logged and answers null.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Skeleton.h"
#include "engine/Vector.h"

struct FigureSpec {
    std::string name;
    std::string skeletonName;
    std::shared_ptr<const engine::SkeletonData> skeleton;
    engine::Vector2 colliderSize{1, 1};
    engine::Vector2 colliderOffset;
    std::optional<engine::Vector2> missilePos;  // local position of "MissilePos"
    bool monsterSkill = false;
};

class FigureCatalogue {
public:
    static constexpr const char* BUNDLE = "BattlePrefab";
    static constexpr const char* ASSET = "Figures";
    static constexpr const char* FIGURE_CHILD = "Figure";
    static constexpr const char* MISSILE_POS = "MissilePos";

    // Nothing, with `error` saying why, when the text is not a catalogue (a figure naming an
    // unknown skeleton, a name given twice, a member of the wrong kind).
    static std::optional<FigureCatalogue> Parse(const std::string& text, std::string& error);

    const FigureSpec* Find(const std::string& name) const;
    const std::vector<FigureSpec>& Figures() const { return mFigures; }
    // Adds the figure's parts to a new template instance's root.
    static void Build(const FigureSpec& spec, engine::GameObject& root);

private:
    std::vector<FigureSpec> mFigures;
    std::map<std::string, std::size_t> mByName;
};

// Installs the catalogue of the cached "BattlePrefab" bundle as that bundle's template source. The
// catalogue is read on the first figure asked for; a missing or malformed one is logged once, and
// every figure then answers null.
void RegisterBattleFigures();
// The same with a catalogue in hand (tests, tools).
void RegisterBattleFigures(std::shared_ptr<const FigureCatalogue> catalogue);

// Marks the side a figure fights on, for the presenter to tell the sides apart.
void SetFigureSide(engine::GameObject& figure, engine::FigureSide side);

// Loads the named figure of the bundle and makes a copy of it under `parent` (none: the scene's
// root), named after the figure and still active, so that the unit component added next wakes at
// once; `made` stays empty when the bundle lacks the figure.
engine::Routine CoMakeFigure(std::string figureName, engine::Ref<engine::GameObject> parent,
                             std::shared_ptr<engine::GameObjectPtr> made);
