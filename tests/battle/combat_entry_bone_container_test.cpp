/*
 * Checks a map from string keys to three-part bones, covering missed lookups, overwriting and the
 * stored JSON form. Each test fills its own container through SetBone or FromJson and reads it
 * back by index, so no state passes between tests. The round trip ends by writing the loaded
 * container again and comparing the two texts.
 */
#include "battle/view/combat_entry_bone_container.h"

#include <gtest/gtest.h>

#include "base/errors.h"

namespace qel {
namespace {

using Bone = CombatEntryBoneContainer::Bone;

TEST(CombatEntryBoneContainer, UnknownKeyGivesTheEmptyBone) {
    CombatEntryBoneContainer bones;
    bones.SetBone("knight", {{0, 1, 0}, {2, 2, 2}}, {}, {});
    for (const char* key : {"", "troll", "Knight"}) {
        const ICombatEntryBone& bone = bones[key];
        // Compares addresses, so a miss has to return the shared empty object itself; "Knight"
        // misses because keys are case-sensitive.
        EXPECT_EQ(&bone, &Bone::Empty()) << key;
        EXPECT_EQ(bone.Head(), (CombatEntryPart{{0, 0, 0}, {1, 1, 1}}));
        EXPECT_EQ(bone.Weapon(), Bone::I());
    }
}

TEST(CombatEntryBoneContainer, StoredFormKeepsEveryBoneAndSetBoneReplaces) {
    CombatEntryBoneContainer bones;
    bones.SetBone("knight", {{0, 1, 0}, {1, 1, 1}}, {{0, 0.5f, 0}, {1, 1, 1}}, {{0.25f, 0, 0}, {1, 2, 1}});
    bones.SetBone("troll", {}, {}, {});
    // Replaces the whole bone, not just the parts given: Center was 0.5 up and falls back to the
    // identity part, and the count stays 2.
    bones.SetBone("knight", {{0, 2, 0}, {1, 1, 1}}, {}, {{0.5f, 0, -1}, {1, 1, 1}});
    ASSERT_EQ(bones.Count(), 2u);

    const auto loaded = CombatEntryBoneContainer::FromJson(bones.ToJson());
    ASSERT_EQ(loaded.Count(), 2u);
    EXPECT_EQ(loaded["knight"].Head(), (CombatEntryPart{{0, 2, 0}, {1, 1, 1}}));
    EXPECT_EQ(loaded["knight"].Center(), Bone::I());
    EXPECT_EQ(loaded["knight"].Weapon(), (CombatEntryPart{{0.5f, 0, -1}, {1, 1, 1}}));
    // A stored bone made of default parts stays distinguishable from a missing key.
    EXPECT_NE(&loaded["troll"], &Bone::Empty());
    EXPECT_EQ(loaded.ToJson(), bones.ToJson());
}

TEST(CombatEntryBoneContainer, ReadsTheStoredFormStrictly) {
    // Absent bones or parts read as empty; anything else not of the form is refused.
    EXPECT_EQ(CombatEntryBoneContainer::FromJson("{}").Count(), 0u);
    EXPECT_EQ(CombatEntryBoneContainer::FromJson(R"({"Bones": null})").Count(), 0u);
    EXPECT_EQ(CombatEntryBoneContainer::FromJson(R"({"Bones": [{"Key": "a"}]})")["a"].Center(), Bone::I());
    // A wrong container type, a missing or non-string key, a short vector, a string among numbers
    // and truncated text all raise the same error type.
    for (const char* bad : {"[]", R"({"Bones": {}})", R"({"Bones": [{"Head": {}}]})", R"({"Bones": [{"Key": 3}]})",
                            R"({"Bones": [{"Key": "a", "Head": {"Position": [1, 2]}}]})",
                            R"({"Bones": [{"Key": "a", "Head": {"Scale": [1, "2", 3]}}]})",
                            R"({"Bones": [{"Key": "a", "Head": 5}]})", "{"}) {
        EXPECT_THROW(CombatEntryBoneContainer::FromJson(bad), JsonSerializationError) << bad;
    }
}

}  // namespace
}  // namespace qel
