#pragma once

// The id scheme of the data shared with the server: the same arithmetic as the framework's EidHelper
// (core/eid_helper.h) over a plain enumeration of categories, so both give the same ids for the
// categories they share.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/enum_names.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

class EidHelper {
  public:
    EidHelper() = delete;

    enum class Category : int32_t {
        InitUser = 40,
        ShopProduct = 50,
        DiscountPromotion = 51,
        RewardedAd = 60,
        Value = 101,
        Character = 106,
        Scenario = 108,
        Difficulty = 203,
        FateLevel = 901,
    };

    static constexpr int32_t ItemsPerGroup = 64;

    // data + category x 10,000 below category 1000; data + (category - 1000) x 10,000,000 up to 1999;
    // data + (category - 2000) x 100,000,000 from 2000; wraps at 32 bits.
    static int32_t MakeId(Category category, int32_t data);
    // The category number by the id's magnitude band (it need not be a member).
    static Category GetCategory(int32_t eid);
    static int32_t GetData(int32_t eid);

    static int32_t MakeFateLevelId(int32_t level) { return MakeFateLevelId(level, 1); }
    static int32_t MakeFateLevelId(int32_t level, int32_t phase);
    static int32_t MakeDifficultyId(int32_t kind) { return MakeId(Category::Difficulty, kind); }
    static int32_t MakeRewardedAdId(int32_t kind) { return MakeId(Category::RewardedAd, kind); }

    friend constexpr auto EnumMembers(Category) {
        return std::to_array<EnumMember<Category>>({
            {Category::InitUser, "InitUser"},
            {Category::ShopProduct, "ShopProduct"},
            {Category::DiscountPromotion, "DiscountPromotion"},
            {Category::RewardedAd, "RewardedAd"},
            {Category::Value, "Value"},
            {Category::Character, "Character"},
            {Category::Scenario, "Scenario"},
            {Category::Difficulty, "Difficulty"},
            {Category::FateLevel, "FateLevel"},
        });
    }
    friend constexpr std::string_view EnumTypeName(Category) { return "Category"; }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
