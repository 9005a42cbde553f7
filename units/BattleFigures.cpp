/*
 * Turns a JSON catalogue into figure objects that the template loader can hand out by name. Parse
 * reads the shared skeletons first and then the figures that refer to them, giving either a whole
 * catalogue or an error text. Registering installs a callback that looks a name up, wraps its spec
 * in a template and lets Build assemble the parts on each new root. CoMakeFigure is the consuming
 * end: it loads such a template and instantiates it. The registration has to come before the first
 * load, since the callback is what answers it.
 */
#include "units/BattleFigures.h"

#include "battle/BattleMonsterSkillCalculate.h"
#include "engine/AssetBundles.h"
#include "engine/BundleTemplates.h"
#include "engine/Collider2D.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Resources.h"

using engine::Json;

namespace {

// Throws on anything but exactly two numbers; Parse catches it and reports the text as its error.
engine::Vector2 ReadPair(const Json& value, const char* what) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        throw std::runtime_error(std::string(what) + " is not a pair of numbers");
    return {value[0].get<float>(), value[1].get<float>()};
}

// Name and duration are required, since at() throws when a key is absent, while events may be left
// out. One bad animation rejects the whole catalogue.
std::shared_ptr<const engine::SkeletonData> ReadSkeleton(const Json& animations) {
    if (!animations.is_array()) throw std::runtime_error("a skeleton is not a list of animations");
    auto data = std::make_shared<engine::SkeletonData>();
    for (const Json& a : animations) {
        engine::SkeletonAnimation animation;
        animation.name = a.at("name").get<std::string>();
        animation.duration = a.at("duration").get<float>();
        // Zero is refused as well as negative lengths, so code that uses the skeleton can rely on
        // a positive duration.
        if (animation.duration <= 0) throw std::runtime_error("animation " + animation.name + " has no length");
        if (a.contains("events"))
            for (const Json& e : a.at("events"))
                animation.events.push_back({e.at("name").get<std::string>(), e.at("time").get<float>(), {}});
        data->animations.push_back(std::move(animation));
    }
    return data;
}

}  // namespace

std::optional<FigureCatalogue> FigureCatalogue::Parse(const std::string& text, std::string& error) {
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value and is handled by the test below instead of the catch.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the figure catalogue is not a JSON object";
        return std::nullopt;
    }
    try {
        // Skeletons are collected before any figure so that each figure can be resolved at once.
        // Figures naming the same skeleton share one object through the shared pointer.
        std::map<std::string, std::shared_ptr<const engine::SkeletonData>> skeletons;
        for (const auto& [name, animations] : doc.at("skeletons").items()) skeletons[name] = ReadSkeleton(animations);
        FigureCatalogue catalogue;
        for (const Json& f : doc.at("figures")) {
            FigureSpec spec;
            spec.name = f.at("name").get<std::string>();
            spec.skeletonName = f.at("skeleton").get<std::string>();
            auto skeleton = skeletons.find(spec.skeletonName);
            if (skeleton == skeletons.end()) throw std::runtime_error(spec.name + " names no known skeleton");
            spec.skeleton = skeleton->second;
            if (f.contains("collider")) spec.colliderSize = ReadPair(f.at("collider"), "collider");
            if (f.contains("colliderOffset")) spec.colliderOffset = ReadPair(f.at("colliderOffset"), "colliderOffset");
            if (f.contains("missilePos")) spec.missilePos = ReadPair(f.at("missilePos"), "missilePos");
            spec.monsterSkill = f.value("monsterSkill", false);
            // The index is taken before the spec is appended, so it equals the slot the spec is
            // about to fill: the first figure gets 0, the second 1. A repeated name makes emplace
            // report false and ends the parse.
            if (!catalogue.mByName.emplace(spec.name, catalogue.mFigures.size()).second)
                throw std::runtime_error(spec.name + " is listed twice");
            catalogue.mFigures.push_back(std::move(spec));
        }
        return catalogue;
    } catch (const std::exception& e) {
        error = std::string("figure catalogue: ") + e.what();
        return std::nullopt;
    }
}

// The pointer leads into the catalogue's own vector, so it is good only while that catalogue
// lives. The map holds indices instead of pointers, which stay right when the vector grows or the
// catalogue is moved.
const FigureSpec* FigureCatalogue::Find(const std::string& name) const {
    auto it = mByName.find(name);
    return it == mByName.end() ? nullptr : &mFigures[it->second];
}

void FigureCatalogue::Build(const FigureSpec& spec, engine::GameObject& root) {
    auto* box = root.AddComponent<engine::Collider2D>();
    box->size = spec.colliderSize;
    box->offset = spec.colliderOffset;
    // Created before the launch point, so that this is the first child made under the root.
    auto figure = engine::GameObject::Create(FIGURE_CHILD, &root);
    auto* skeleton = figure->AddComponent<engine::Skeleton>();
    skeleton->data = spec.skeleton;
    skeleton->picture = spec.name;
    skeleton->pictureBundle = BUNDLE;
    figure->AddComponent<engine::MeshRenderer>();
    if (spec.monsterSkill) root.AddComponent<BattleMonsterSkillCalculate>();
    // A figure without a launch point gets no such child at all, so looking the child up tells
    // shooters apart.
    if (spec.missilePos) {
        auto launch = engine::GameObject::Create(MISSILE_POS, &root);
        launch->transform().localPosition = {spec.missilePos->x, spec.missilePos->y, 0};
    }
}

namespace {

// The template's builder owns a copy of the spec, so a template can outlive the catalogue it came
// from. An unknown name gives null.
std::shared_ptr<const engine::Template> MakeTemplate(const FigureCatalogue& catalogue, const std::string& name) {
    const FigureSpec* spec = catalogue.Find(name);
    if (!spec) return nullptr;
    FigureSpec copy = *spec;
    return std::make_shared<const engine::Template>(
        name, [copy = std::move(copy)](engine::GameObject& root) { FigureCatalogue::Build(copy, root); });
}

// Gives null when the bundle's texts cannot be loaded, when the catalogue asset is not among them
// or when it does not parse; the last two are logged here.
std::shared_ptr<const FigureCatalogue> ReadBundleCatalogue() {
    auto texts = engine::AssetBundles::LoadAllText(FigureCatalogue::BUNDLE);
    if (!texts) return nullptr;  // logged by the bundle reader
    auto text = texts->find(FigureCatalogue::ASSET);
    if (text == texts->end()) {
        engine::Log::Error(std::string("The ") + FigureCatalogue::BUNDLE + " bundle has no figure catalogue");
        return nullptr;
    }
    std::string error;
    auto catalogue = FigureCatalogue::Parse(text->second, error);
    if (!catalogue) {
        engine::Log::Error(error);
        return nullptr;
    }
    return std::make_shared<const FigureCatalogue>(std::move(*catalogue));
}

}  // namespace

// The callback shares ownership of the catalogue, so the caller may drop its pointer. A null
// catalogue is accepted and answers null for each name.
void RegisterBattleFigures(std::shared_ptr<const FigureCatalogue> catalogue) {
    engine::BundleTemplates::RegisterSource(FigureCatalogue::BUNDLE, [catalogue](const std::string& name) {
        return catalogue ? MakeTemplate(*catalogue, name) : nullptr;
    });
}

void RegisterBattleFigures() {
    struct Lazy {
        bool read = false;
        std::shared_ptr<const FigureCatalogue> catalogue;
    };
    // The state sits behind a shared pointer so that copies of the callback would still see the
    // same read flag and catalogue.
    auto lazy = std::make_shared<Lazy>();
    engine::BundleTemplates::RegisterSource(FigureCatalogue::BUNDLE, [lazy](const std::string& name) {
        if (!lazy->read) {
            // Set before the attempt, so a failed read is not repeated, or logged again, for each
            // further figure.
            lazy->read = true;
            lazy->catalogue = ReadBundleCatalogue();
        }
        return lazy->catalogue ? MakeTemplate(*lazy->catalogue, name) : nullptr;
    });
}

// A figure without a skeleton is left unchanged.
void SetFigureSide(engine::GameObject& figure, engine::FigureSide side) {
    if (auto* skeleton = figure.GetComponentInChildren<engine::Skeleton>(true)) skeleton->side = side;
}

// The name and parent are taken by value because the coroutine goes on after the caller's
// statement has ended. The result comes back through the shared holder, which the caller keeps and
// tests once the routine is done.
engine::Routine CoMakeFigure(std::string figureName, engine::Ref<engine::GameObject> parent,
                             std::shared_ptr<engine::GameObjectPtr> made) {
    auto request = engine::BundleTemplates::LoadAsync(FigureCatalogue::BUNDLE, figureName);
    co_await request;
    if (!request->asset) co_return;
    *made = engine::Instantiate(request->asset, parent.Get());
    (*made)->SetName(figureName);
}
