/*
 * Checks how status effects and emblems are read from JSON and how values are derived from them.
 * Status effects go through the static table, where FillStackDownAt runs after loading to combine
 * each row's StackDownTypes into the StackDownAt mask. Emblems are parsed directly, and their
 * index operator maps a level to an effect.
 */
#include "data/status_effect.h"

#include <gtest/gtest.h>

#include "core/json_helper.h"
#include "data/design_tables.h"
#include "data/emblem.h"

namespace qel::GameCommon::Data {
namespace {

TEST(StatusEffectTest, ReadsEnumerationsByNameOrNumberAndComputesTheMasks) {
    testing::DesignTables tables;
    // Enumerations appear as names and as numbers. 8589934593 is 2^33 + 1, so Type must be read as
    // a 64-bit value; cut to 32 bits it would become 1.
    tables.Load<StatusEffect>(R"([
        {"Id": 1020001, "Name": "Burn", "InfoDesc": "Hot.", "StackDownTypes": ["PerTurn", 16],
         "Description": {"Type": "Damage", "Value": 3, "ValueCalculateType": "PerStack"}},
        {"Id": 1020002, "Name": "Guard", "Target": "Ally", "StackDownTypes": ["AllUnderAttack"],
         "Description": {"Type": 8589934593}},
        {"Id": 1020003, "Name": "Odd"}
    ])");
    StatusEffect::FillStackDownAt();
    const auto burn = StatusEffect::Table()->Item(1020001);
    // 0x11 joins the PerTurn bit, 0x01, with the numeric entry 16, 0x10.
    EXPECT_EQ(static_cast<uint32_t>(burn->StackDownAt), 0x11u);
    EXPECT_EQ(static_cast<uint32_t>(burn->GetStackDownType()), 0x11u);
    EXPECT_EQ(burn->GetElement(), StatusEffect::EffectElement::Damage);
    // Burn has no Target of its own, so the argument is returned; Guard's own Ally overrides it
    // further down.
    EXPECT_EQ(burn->GetTarget(TargetSideTypeFlag::Enemy), TargetSideTypeFlag::Enemy);
    EXPECT_EQ(burn->GetImage(), "1020001");
    EXPECT_EQ(burn->GetDescription(), "Hot.");
    const auto guard = StatusEffect::Table()->Item(1020002);
    EXPECT_EQ(guard->Description->Type, StatusEffect::EffectType::Defense);
    EXPECT_EQ(guard->GetElement(), StatusEffect::EffectElement::Defense);
    EXPECT_EQ(guard->StackDownAt, StatusEffect::StackDownType::AllUnderAttack);
    EXPECT_EQ(guard->GetTarget(TargetSideTypeFlag::Enemy), TargetSideTypeFlag::Ally);
    // Without a description or stack-down types: no element, no mask.
    const auto odd = StatusEffect::Table()->Item(1020003);
    EXPECT_EQ(odd->GetElement(), StatusEffect::EffectElement::None);
    EXPECT_EQ(odd->StackDownAt, StatusEffect::StackDownType::None);
}

TEST(StatusEffectTest, FillingAnUnloadedTableDoesNothing) {
    // The table is static and may still hold rows from another test, so it is cleared explicitly.
    StatusEffect::SetTable(nullptr);
    EXPECT_NO_THROW(StatusEffect::FillStackDownAt());
}

TEST(EmblemTest, LevelsPastTheEndUseTheLastEffect) {
    // The comma-separated At names are combined into one set of flags, and the last part of the
    // StatusEffect text is its count.
    auto emblem = JsonHelper::DeserializeObject<Emblem>(R"({"Id": 1040001, "MaxLevel": 3, "Target": "Enemy",
        "Effects": [{"At": "Start, EveryTurn", "Prob": 0.5, "Tier": 1, "StatusEffect": "S:1020001:2"},
                    {"Tier": 2}, {"Tier": 3}]})");
    EXPECT_EQ(emblem.Effects[0].At, Emblem::ActivationType::Start | Emblem::ActivationType::EveryTurn);
    EXPECT_EQ(emblem.Effects[0].StatusEffect->Count, 2);
    struct Case {
        int32_t maxLevel;
        size_t effects;
        int32_t level;
        int32_t tier;
    };
    // Levels start at 1, so level 1 reads Effects[0]. Level 10 with three effects reads the third,
    // and level 5 with only two effects reads the second, even though MaxLevel allows 5.
    for (const Case& c : {Case{3, 3, 1, 1}, Case{3, 3, 3, 3}, Case{3, 3, 4, 3}, Case{3, 3, 10, 3}, Case{5, 2, 2, 2},
                          Case{5, 2, 5, 2}}) {
        emblem.MaxLevel = c.maxLevel;
        // The cases only ever shrink the list. A three-effect case placed after a two-effect one
        // would get a default effect here, not Tier 3 again.
        emblem.Effects.resize(c.effects);
        ASSERT_NE(emblem[c.level], nullptr) << c.level;
        EXPECT_EQ(emblem[c.level]->Tier, c.tier) << c.maxLevel << " " << c.level;
    }
    // There is no level 0, and an emblem without effects has nothing to fall back on; both give
    // null.
    EXPECT_EQ(emblem[0], nullptr);
    emblem.Effects.clear();
    EXPECT_EQ(emblem[1], nullptr);
}

}  // namespace
}  // namespace qel::GameCommon::Data
