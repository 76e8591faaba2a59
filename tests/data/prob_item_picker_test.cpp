/*
 * Tests weighted picks and the JSON form of their entries. A pick draws one number from 0 up to,
 * but not including, the sum of the weights and walks the entries until the draw falls within
 * one's share. Scripted generators fix the draws and record the ranges that were asked for. The
 * static picks use one shared generator, so a test that replaces it has to put it back or clear
 * it, or later tests would draw from it.
 */
#include "data/prob_item_picker.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/json_helper.h"
#include "data/prob_item.h"
#include "support/scripted_random_generator.h"

namespace qel::GameCommon::Data {
namespace {

using Entries = std::vector<std::shared_ptr<ProbInt>>;

// Items are numbered from 1 in the order of the weights, so a picked item tells which entry was
// hit.
Entries Weights(std::initializer_list<int32_t> weights) {
    Entries entries;
    int32_t item = 1;
    for (const int32_t weight : weights) {
        auto entry = std::make_shared<ProbInt>();
        entry->Item = item++;
        // A JSON read fills both weights from one number; entries built by hand must set both
        // themselves.
        entry->Weight = entry->AdjustedWeight = weight;
        entries.push_back(entry);
    }
    return entries;
}

// Puts a scripted generator in as the shared one of int picks.
class SharedRandom {
  public:
    // SetSharedRandom returns the generator it replaces. It is kept here and put back by the
    // destructor, which also runs when a failed ASSERT leaves the test early.
    explicit SharedRandom(std::shared_ptr<ScriptedRandomGenerator> random)
        : _previous(ProbItemPicker<int32_t>::SetSharedRandom(std::move(random))) {}
    ~SharedRandom() { ProbItemPicker<int32_t>::SetSharedRandom(std::move(_previous)); }

  private:
    std::shared_ptr<IRandomGenerator> _previous;
};

struct Holder {
    std::vector<std::shared_ptr<ProbGoods>> Rewards;
    std::vector<std::shared_ptr<ProbInt>> Skill;

    static auto Members() {
        return DeclareRecord<Holder>("Test.ProbHolder", Member("Rewards", &Holder::Rewards),
                                     Member("Skill", &Holder::Skill));
    }
};

TEST(ProbItemPickerTest, WalksTheWeightsWithOneDrawBelowTheirSum) {
    const Entries entries = Weights({1, 0, 3});
    struct Case {
        int32_t draw;
        int32_t item;
    };
    // Weights 1, 0 and 3 sum to 4. Draw 0 falls to item 1 and draws 1 to 3 fall to item 3; no draw
    // reaches item 2, whose weight is 0.
    for (const Case& c : {Case{0, 1}, Case{1, 3}, Case{2, 3}, Case{3, 3}}) {
        ScriptedRandomGenerator random;
        random.Ints({c.draw});
        EXPECT_EQ(ProbItemPicker<int32_t>::PickSingleWithCustomRandom(entries, random), c.item) << c.draw;
        ASSERT_EQ(random.IntDraws().size(), 1u);
        EXPECT_EQ(random.IntDraws()[0], (ScriptedRandomGenerator::IntDraw{0, 4}));
    }
}

TEST(ProbItemPickerTest, NothingToPickGivesNoneAfterOneEmptyDraw) {
    auto random = std::make_shared<ScriptedRandomGenerator>();
    SharedRandom shared(random);
    // No entries: no draw at all.
    EXPECT_EQ(ProbItemPicker<int32_t>::PickSingle(Entries{}), 0);
    EXPECT_TRUE(random->IntDraws().empty());
    // Weights that sum to 0: the generator still advances once per pick.
    EXPECT_EQ(ProbItemPicker<int32_t>::PickItem(Weights({0, 0}), *random), nullptr);
    // Pick gives 0 when nothing can be picked, which for ints looks like an item 0. PickItem gives
    // null and PickMultiple no value, so those two tell the cases apart.
    EXPECT_EQ(ProbItemPicker<int32_t>::Pick(Weights({0, 0})), 0);
    EXPECT_FALSE(ProbItemPicker<int32_t>::PickMultiple(Weights({0, 0}), 1));
    // The three picks share one record, as the generator passed to PickItem is also the shared
    // one.
    EXPECT_EQ(random->IntDraws(), std::vector<ScriptedRandomGenerator::IntDraw>(3, {0, 0}));
}

TEST(ProbItemPickerTest, PickMultipleNeedsEnoughPickableEntries) {
    auto random = std::make_shared<ScriptedRandomGenerator>();
    SharedRandom shared(random);
    EXPECT_FALSE(ProbItemPicker<int32_t>::PickMultiple(Weights({1, 1}), 3));
    random->Ints({2});
    // The second draw finds only weight 0: no partial result.
    EXPECT_FALSE(ProbItemPicker<int32_t>::PickMultiple(Weights({5, 0}), 2));
    // Asking for no items succeeds with an empty list, which is not the same as the missing value
    // above.
    EXPECT_EQ(ProbItemPicker<int32_t>::PickMultiple(Weights({1, 1}), 0), std::vector<int32_t>());

    // Each pick removes its entry: the second draw runs over what is left.
    random->Ints({1, 0});
    // Draw 1 of 3 takes item 2 and leaves items 1 and 3; draw 0 of the remaining 2 then takes item
    // 1.
    EXPECT_EQ(ProbItemPicker<int32_t>::PickMultiple(Weights({1, 1, 1}), 2), (std::vector<int32_t>{2, 1}));
    // The failed pick made two draws, {0, 5} and {0, 0}, and the last one made {0, 3} and {0, 2}.
    // Asking for 3 of 2 entries, or for none, draws nothing.
    ASSERT_EQ(random->IntDraws().size(), 4u);
    EXPECT_EQ(random->IntDraws()[1], (ScriptedRandomGenerator::IntDraw{0, 0})) << "the draw over weight 0 alone";
    EXPECT_EQ(random->IntDraws()[3], (ScriptedRandomGenerator::IntDraw{0, 2}));
}

TEST(ProbItemPickerTest, PickMultipleNeverRepeatsAnEntry) {
    // The fixed seed 7 makes the 50 rounds the same on each run.
    ProbItemPicker<int32_t>::SetSharedRandom(std::make_shared<StdRandomGenerator>(7));
    for (int round = 0; round < 50; ++round) {
        const auto picked = ProbItemPicker<int32_t>::PickMultiple(Weights({1, 1, 1}), 2);
        ASSERT_TRUE(picked);
        EXPECT_NE((*picked)[0], (*picked)[1]);
    }
    ProbItemPicker<int32_t>::SetSharedRandom(nullptr);
}

TEST(ProbItemPickerTest, FixedSeedsSeedTheSharedGeneratorAtItsFirstUse) {
    auto picks = [] {
        // Without a shared generator the next pick makes a new one, and only then is the fixed
        // seed used. Without this reset the second run would carry on the first one's sequence.
        ProbItemPicker<int32_t>::SetSharedRandom(nullptr);
        std::vector<int32_t> out;
        for (int i = 0; i < 12; ++i) out.push_back(ProbItemPicker<int32_t>::Pick(Weights({1, 1, 1, 1, 1, 1})));
        return out;
    };
    RandomSeeds::SetFixed(99);
    const auto first = picks();
    RandomSeeds::SetFixed(99);
    EXPECT_EQ(picks(), first);
    RandomSeeds::SetFixed(std::nullopt);
    // Drops the seeded generator as well, so that later picks do not continue its sequence.
    ProbItemPicker<int32_t>::SetSharedRandom(nullptr);
}

TEST(ProbItemTest, ReadsPairsAndWritesTheDataWeight) {
    // An entry is an array of item and weight. An element that is no array, like {"x": 1}, reads
    // as a null entry, while a pair with a null item is still an entry, only without goods.
    auto holder = JsonHelper::DeserializeObject<Holder>(
        R"({"Rewards": [["K:1030004", 5], {"x": 1}, [null, 2]], "Skill": [[1030004, 2]]})");
    ASSERT_EQ(holder.Rewards.size(), 3u);
    EXPECT_EQ(holder.Rewards[0]->Item->ToString(), "K:1030004:1");
    EXPECT_EQ(holder.Rewards[0]->Weight, 5);
    EXPECT_EQ(holder.Rewards[0]->AdjustedWeight, 5);
    EXPECT_EQ(holder.Rewards[1], nullptr);
    EXPECT_FALSE(holder.Rewards[2]->Item);
    EXPECT_EQ(holder.Skill[0]->Item, 1030004);
    EXPECT_EQ(holder.Skill[0]->AdjustedWeight, 2);

    // AdjustedWeight may change after loading, but the text is written from Weight, so the output
    // still says 2.
    holder.Skill[0]->AdjustedWeight = 0;
    // Drops the null entry and the one without goods, so only a whole pair is written.
    holder.Rewards = {holder.Rewards[0]};
    EXPECT_EQ(JsonHelper::SerializeObject(holder), R"({"Rewards":[["K:1030004:1",5]],"Skill":[[1030004,2]]})");
}

TEST(ProbItemTest, AnArrayOfAnotherLengthFailsWithTheEntryTypeName) {
    struct Case {
        const char* json;
        const char* message;
    };
    // One item too many and one too few both fail, and the message names the entry type, not the
    // bad value.
    for (const Case& c : {Case{R"({"Rewards": [["K:1030004", 5, 1]]})", "ProbItem<ProbGoods>"},
                          Case{R"({"Skill": [[1030004, 2, 0]]})", "ProbItem<ProbInt>"},
                          Case{R"({"Skill": [[1030004]]})", "ProbItem<ProbInt>"}}) {
        try {
            JsonHelper::DeserializeObject<Holder>(c.json);
            ADD_FAILURE() << c.json;
        } catch (const JsonSerializationError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace qel::GameCommon::Data
