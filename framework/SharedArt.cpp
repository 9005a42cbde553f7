/*
 * Fills a ResourceManager with the sprite names and grade colours the screens share, and lists
 * those names again for checking. The listing runs the same fill on a manager of its own and reads
 * the fields back, so a renamed sprite turns up in it without a second edit. The keyed lists are
 * walked by index, but the single fields are named one by one, so a new single field needs both an
 * assignment in the fill and an entry in the listing. This code stores names only and loads no
 * picture.
 */
#include "framework/SharedArt.h"

#include "framework/ResourceManager.h"

// Plain assignments that do not depend on each other's order. Fields not named here keep what the
// manager already held.
void SetSharedArt(ResourceManager& r) {
    // The grade colours the card screens write grade names in; the card frames share them.
    r.GradeColors[GradeType::Normal] = {0.85f, 0.85f, 0.85f, 1};
    // The fourth component is 1 for every grade, so the grades differ only in the first three.
    r.GradeColors[GradeType::Rare] = {0.35f, 0.6f, 1, 1};
    r.GradeColors[GradeType::Unique] = {0.75f, 0.45f, 1, 1};
    r.GradeColors[GradeType::Legend] = {1, 0.8f, 0.25f, 1};

    // The same five StageIconType keys fill StageIcons and TailsmanIcons, so one state picks a
    // matching pair: BossEnable gives Stage_BossEnable here and Talisman_BossEnable below.
    r.StageIcons[StageIconType::Enable] = "Stage_Enable";
    r.StageIcons[StageIconType::Disable] = "Stage_Disable";
    r.StageIcons[StageIconType::BossEnable] = "Stage_BossEnable";
    r.StageIcons[StageIconType::BossDisable] = "Stage_BossDisable";
    r.StageIcons[StageIconType::Progress] = "Stage_Progress";
    // A stage's stars: earned (Enable) and not yet earned (Disable) look clearly apart.
    r.TailsmanIcons[StageIconType::Enable] = "Talisman_Enable";
    r.TailsmanIcons[StageIconType::Disable] = "Talisman_Disable";
    r.TailsmanIcons[StageIconType::BossEnable] = "Talisman_BossEnable";
    r.TailsmanIcons[StageIconType::BossDisable] = "Talisman_BossDisable";
    r.TailsmanIcons[StageIconType::Progress] = "Talisman_Progress";

    r.GradeBGs[GradeType::Normal] = "CardBG_Normal";
    r.GradeBGs[GradeType::Rare] = "CardBG_Rare";
    r.GradeBGs[GradeType::Unique] = "CardBG_Unique";
    r.GradeBGs[GradeType::Legend] = "CardBG_Legend";
    // The empty frame is a field beside the list, not an entry under a GradeType, so a loop over
    // GradeBGs does not meet it.
    r.EmptyGradeBG = "CardBG_Empty";
    r.ClassTypes[ClassType::Tanker] = "Class_Tanker";
    r.ClassTypes[ClassType::Attacker] = "Class_Attacker";
    r.ClassTypes[ClassType::Helper] = "Class_Helper";
    r.ClassTypes[ClassType::Skill] = "Class_Skill";

    // From here on the names are single fields, which reach SharedArtNames only through its list
    // of pointers.
    r.CurrencyGem = "Currency_Gem";
    r.CurrencyGold = "Currency_Gold";
    r.CurrencyHeart = "Currency_Heart";
    r.CurrencyBead = "Currency_Bead";
    r.CurrencyBell = "Currency_Bell";
    // Gem, gold and heart have a second, separate store picture; bead and bell have just the one.
    r.CurrencyStoreGem = "Currency_Store_Gem";
    r.CurrencyStoreGold = "Currency_Store_Gold";
    r.CurrencyStoreHeart = "Currency_Store_Heart";
    r.Exp = "Currency_Exp";

    r.Ground_Green = "Ground_Green";
    r.Ground_Red = "Ground_Red";
    r.Ground_Purple = "Ground_Purple";
    r.Wave1 = "Wave1";
    r.Wave2 = "Wave2";
    r.Wave3 = "Wave3";
    r.X1 = "X1";
    r.X2 = "X2";
    r.X3 = "X3";
    // The sprite name carries a Reward_ prefix the field lacks, so search for both when renaming.
    r.NormalBG = "Reward_NormalBG";
    r.PotBG = "Reward_PotBG";
    r.CardCanUpgrade = "Card_CanUpgrade";
    r.CardCantUpgrade = "Card_CantUpgrade";
    r.Rank_01 = "Rank_01";
    r.Rank_02 = "Rank_02";
    r.Rank_03 = "Rank_03";
    r.GrowUpQuest_Default = "GrowUpQuest_Default";
    r.GrowUpQuest_Clear = "GrowUpQuest_Clear";
}

// Order of the result: stage icons, talismans, grade frames, class marks, then the 28 single
// names. Grade colours are not sprites and are left out.
std::vector<std::string> SharedArtNames() {
    // A local manager, so the one in use is neither needed nor changed.
    ResourceManager r;
    SetSharedArt(r);
    std::vector<std::string> names;
    for (auto* list : {&r.StageIcons, &r.TailsmanIcons})
        for (int i = 0; i < list->Count(); ++i) names.push_back(list->GetValue(i));
    for (int i = 0; i < r.GradeBGs.Count(); ++i) names.push_back(r.GradeBGs.GetValue(i));
    for (int i = 0; i < r.ClassTypes.Count(); ++i) names.push_back(r.ClassTypes.GetValue(i));
    // Pointers spare a copy while looping; the push copies each text, so the result outlives the
    // local manager.
    for (const auto* name : {&r.EmptyGradeBG, &r.CurrencyGem, &r.CurrencyGold, &r.CurrencyHeart, &r.CurrencyBead,
                             &r.CurrencyBell, &r.CurrencyStoreGem, &r.CurrencyStoreGold, &r.CurrencyStoreHeart, &r.Exp,
                             &r.Ground_Green, &r.Ground_Red, &r.Ground_Purple, &r.Wave1, &r.Wave2, &r.Wave3, &r.X1, &r.X2,
                             &r.X3, &r.NormalBG, &r.PotBG, &r.CardCanUpgrade, &r.CardCantUpgrade, &r.Rank_01, &r.Rank_02,
                             &r.Rank_03, &r.GrowUpQuest_Default, &r.GrowUpQuest_Clear})
        names.push_back(*name);
    return names;
}
