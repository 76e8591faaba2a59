/*
 * Defines the asset categories along with their names as text. The functions below are overloaded
 * on the enum type and draw on a hand-kept name table, so a new category needs both an enumerator
 * and a table row.
 */
#pragma once

// The categories of the game's assets; each has one row in the asset policy.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/enum_names.h"

namespace qel {

// The numbers are written out, from 0 to 26 without gaps, so moving a line does not change a
// value. They also set the order of the rows in AssetPolicy's map. App, being 0, is what an
// AssetPolicy holds until its Category is set.
enum class AssetCategoryType : int32_t {
    App = 0,
    Localization = 1,
    Table = 2,
    EventScript = 3,
    Atlas = 4,
    Effect = 5,
    Materials = 6,
    SObject = 7,
    Bgm = 8,
    Sfx = 9,
    UiCommon = 10,
    IconCommon = 11,
    IconCharacter = 12,
    IconEmblem = 13,
    IconItem = 14,
    IconSkill = 15,
    IconStatusEffect = 16,
    IllustBg = 17,
    IllustCharacter = 18,
    IllustMonster = 19,
    IllustScenario = 20,
    IllustStageEvent = 21,
    UiPrefabBattle = 22,
    UiPrefabDefault = 23,
    UiPrefabDialogs = 24,
    UiPrefabGame = 25,
    UiPrefabStageEvent = 26,
};

// Holds one row per enumerator, in value order, with the name spelled as in the enum. The compiler
// does not compare the two lists: an enumerator left out here still builds but has no name in this
// table.
inline constexpr EnumMember<AssetCategoryType> kAssetCategoryTypeMembers[] = {
    {AssetCategoryType::App, "App"},
    {AssetCategoryType::Localization, "Localization"},
    {AssetCategoryType::Table, "Table"},
    {AssetCategoryType::EventScript, "EventScript"},
    {AssetCategoryType::Atlas, "Atlas"},
    {AssetCategoryType::Effect, "Effect"},
    {AssetCategoryType::Materials, "Materials"},
    {AssetCategoryType::SObject, "SObject"},
    {AssetCategoryType::Bgm, "Bgm"},
    {AssetCategoryType::Sfx, "Sfx"},
    {AssetCategoryType::UiCommon, "UiCommon"},
    {AssetCategoryType::IconCommon, "IconCommon"},
    {AssetCategoryType::IconCharacter, "IconCharacter"},
    {AssetCategoryType::IconEmblem, "IconEmblem"},
    {AssetCategoryType::IconItem, "IconItem"},
    {AssetCategoryType::IconSkill, "IconSkill"},
    {AssetCategoryType::IconStatusEffect, "IconStatusEffect"},
    {AssetCategoryType::IllustBg, "IllustBg"},
    {AssetCategoryType::IllustCharacter, "IllustCharacter"},
    {AssetCategoryType::IllustMonster, "IllustMonster"},
    {AssetCategoryType::IllustScenario, "IllustScenario"},
    {AssetCategoryType::IllustStageEvent, "IllustStageEvent"},
    {AssetCategoryType::UiPrefabBattle, "UiPrefabBattle"},
    {AssetCategoryType::UiPrefabDefault, "UiPrefabDefault"},
    {AssetCategoryType::UiPrefabDialogs, "UiPrefabDialogs"},
    {AssetCategoryType::UiPrefabGame, "UiPrefabGame"},
    {AssetCategoryType::UiPrefabStageEvent, "UiPrefabStageEvent"},
};

// The argument's value is ignored; its type alone selects the overload. The span points at a
// constant of static lifetime, so callers may keep it.
constexpr std::span<const EnumMember<AssetCategoryType>> EnumMembers(AssetCategoryType) {
    return kAssetCategoryTypeMembers;
}
constexpr std::string_view EnumTypeName(AssetCategoryType) {
    return "AssetCategoryType";
}
// AssetPolicy::Load uses this text to name the category in its duplicate-row error.
inline std::string FormatValue(AssetCategoryType value) {
    return EnumToString(value);
}

}  // namespace qel
