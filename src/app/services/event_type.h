/*
 * Numbers the analytics events and pairs each number with its text name. The enumerators and the
 * kEventTypeMembers table describe the same set and have to be changed together. The small
 * functions below expose the table, the type's name and a value's text as overloads on EventType,
 * so generic enum code can work with this type without naming the table.
 */
#pragma once

// The analytics events the game reports.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/enum_names.h"

namespace qel {

enum class EventType : int32_t {
    None = 0,
    LogIn = 1,
    SetSignUpMethod = 2,
    SetUserId = 3,
    AssetBundleDownloadFinish = 4,
    SelectScenarioFinish = 5,
    SelectCharacterFinish = 6,
    ClearAct = 7,
    NewAdventure = 8,
    NewAdventureCount = 9,
    EnterShop = 10,
    EnterShopCount = 11,
    OpenTutorial = 12,
    OpenTutorialCount = 13,
    OpenCharInfo = 14,
    OpenCharInfoCount = 15,
    GainEmblem = 16,
    GainSkill = 17,
    BattleWin = 18,
    BattleDefeated = 19,
    BattleRetreat = 20,
    RefreshReward = 21,
    RefreshRewardWithAd = 22,
    BuyCharacterTry = 23,
    BuyCharacter = 24,
    BuyScenarioTry = 25,
    BuyScenario = 26,
    PurchasePackageTry = 27,
    PurchasePackage = 28,
    PurchaseGemTry = 29,
    PurchaseGem = 30,
    AdClicked = 31,
    AdRewarded = 32,
};

// Holds one row per enumerator in the same order, so with values running from 0 to 32 without gaps
// a row's index equals its value: row 7 is ClearAct. The array length is deduced from the rows, so
// the compiler does not notice an enumerator that has no row here.
inline constexpr EnumMember<EventType> kEventTypeMembers[] = {
    {EventType::None, "None"},
    {EventType::LogIn, "LogIn"},
    {EventType::SetSignUpMethod, "SetSignUpMethod"},
    {EventType::SetUserId, "SetUserId"},
    {EventType::AssetBundleDownloadFinish, "AssetBundleDownloadFinish"},
    {EventType::SelectScenarioFinish, "SelectScenarioFinish"},
    {EventType::SelectCharacterFinish, "SelectCharacterFinish"},
    {EventType::ClearAct, "ClearAct"},
    {EventType::NewAdventure, "NewAdventure"},
    {EventType::NewAdventureCount, "NewAdventureCount"},
    {EventType::EnterShop, "EnterShop"},
    {EventType::EnterShopCount, "EnterShopCount"},
    {EventType::OpenTutorial, "OpenTutorial"},
    {EventType::OpenTutorialCount, "OpenTutorialCount"},
    {EventType::OpenCharInfo, "OpenCharInfo"},
    {EventType::OpenCharInfoCount, "OpenCharInfoCount"},
    {EventType::GainEmblem, "GainEmblem"},
    {EventType::GainSkill, "GainSkill"},
    {EventType::BattleWin, "BattleWin"},
    {EventType::BattleDefeated, "BattleDefeated"},
    {EventType::BattleRetreat, "BattleRetreat"},
    {EventType::RefreshReward, "RefreshReward"},
    {EventType::RefreshRewardWithAd, "RefreshRewardWithAd"},
    {EventType::BuyCharacterTry, "BuyCharacterTry"},
    {EventType::BuyCharacter, "BuyCharacter"},
    {EventType::BuyScenarioTry, "BuyScenarioTry"},
    {EventType::BuyScenario, "BuyScenario"},
    {EventType::PurchasePackageTry, "PurchasePackageTry"},
    {EventType::PurchasePackage, "PurchasePackage"},
    {EventType::PurchaseGemTry, "PurchaseGemTry"},
    {EventType::PurchaseGem, "PurchaseGem"},
    {EventType::AdClicked, "AdClicked"},
    {EventType::AdRewarded, "AdRewarded"},
};

// The unnamed argument only selects the overload and its value is ignored, so EventType{} serves
// as well as any other. The span refers to a constant with static storage and stays valid for the
// whole run.
constexpr std::span<const EnumMember<EventType>> EnumMembers(EventType) {
    return kEventTypeMembers;
}
constexpr std::string_view EnumTypeName(EventType) {
    return "EventType";
}
inline std::string FormatValue(EventType value) {
    return EnumToString(value);
}

}  // namespace qel
