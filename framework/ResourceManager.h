// Shared interface art (sprites by name, colours) set as content on one component, and object
// templates loaded from the resource folders, each asset cached by its path for the whole run.
// Copies made from a template sit at their parent's origin with unit scale and no rotation.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "data/TableEnums.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Vector.h"
#include "framework/EnumList.h"

enum class StageIconType { Enable = 0, Disable = 1, BossEnable = 2, BossDisable = 3, Progress = 4 };
BRACKMOOR_ENUM(StageIconType, Enable, Disable, BossEnable, BossDisable, Progress)

// A text file from the resource folders.
struct TextAsset {
    std::string text;
};

class ResourceManager : public engine::Component {
public:
    using Sprite = std::string;  // a sprite's name
    using StageIconList = EnumList<StageIconType, Sprite>;
    using GradeColorList = EnumList<GradeType, engine::Color>;
    using GradeCardBGList = EnumList<GradeType, Sprite>;
    using ClassTypeSpriteList = EnumList<ClassType, Sprite>;

    static inline engine::Ref<ResourceManager> Instance;

    StageIconList StageIcons;
    StageIconList TailsmanIcons;
    GradeColorList GradeColors;
    GradeCardBGList GradeBGs;
    Sprite EmptyGradeBG;
    ClassTypeSpriteList ClassTypes;
    Sprite CurrencyGem, CurrencyGold, CurrencyHeart, CurrencyBead;
    Sprite CurrencyStoreGem, CurrencyStoreGold, CurrencyStoreHeart, CurrencyBell;
    Sprite Exp;
    Sprite Ground_Green, Ground_Red, Ground_Purple;
    Sprite Wave1, Wave2, Wave3;
    Sprite X1, X2, X3;
    Sprite NormalBG, PotBG;
    Sprite CardCanUpgrade, CardCantUpgrade;
    Sprite Rank_01, Rank_02, Rank_03;
    Sprite GrowUpQuest_Default, GrowUpQuest_Clear;

    // T is engine::Template (an object template) or TextAsset. Null for an empty path or one with
    // no resource (nothing is cached then, so it is looked up again next time), and when the path
    // was first loaded as the other kind: the cache is keyed by path alone.
    template <typename T>
    std::shared_ptr<const T> ResourceLoad(const std::string& resourcePath);

    // A new copy of the template under `parent`; null when there is no template.
    engine::GameObjectPtr LoadPrefab(const std::string& resourcePath, engine::GameObject* parent);
    engine::GameObjectPtr LoadPrefab(const std::shared_ptr<const engine::Template>& obj, engine::GameObject* parent);
    // The copy's component T, or null when the copy has none (the copy stays under its parent).
    template <typename T>
    T* LoadPrefab(const std::string& resourcePath, engine::GameObject* parent) {
        auto copy = LoadPrefab(resourcePath, parent);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    template <typename T>
    T* LoadPrefab(const std::shared_ptr<const engine::Template>& obj, engine::GameObject* parent) {
        auto copy = LoadPrefab(obj, parent);
        return copy ? copy->GetComponent<T>() : nullptr;
    }

    std::size_t CachedCount() const { return dic_Resources.size(); }

    void Awake() override;
    void OnDestroy() override;

private:
    using Asset = std::variant<std::shared_ptr<const engine::Template>, std::shared_ptr<const TextAsset>>;
    static std::optional<Asset> LoadFromResourceFolders(const std::string& path, bool asTemplate);

    std::map<std::string, Asset> dic_Resources;
};

template <typename T>
std::shared_ptr<const T> ResourceManager::ResourceLoad(const std::string& resourcePath) {
    static_assert(std::is_same_v<T, engine::Template> || std::is_same_v<T, TextAsset>,
                  "resources are object templates or text files");
    if (resourcePath.empty()) return nullptr;
    auto it = dic_Resources.find(resourcePath);
    if (it == dic_Resources.end()) {
        auto loaded = LoadFromResourceFolders(resourcePath, std::is_same_v<T, engine::Template>);
        if (!loaded) return nullptr;
        it = dic_Resources.emplace(resourcePath, std::move(*loaded)).first;
    }
    if (auto* asset = std::get_if<std::shared_ptr<const T>>(&it->second)) return *asset;
    return nullptr;
}
