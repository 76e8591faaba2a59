/*
 * Checks how a run is written to the stored settings and read back, and which saves are refused.
 * SavedAdventure turns the run into JSON, encrypts it with a key made from the account's tag and
 * keeps it beside a separate entry for the reward offers. Of the account only the run's changes
 * are saved; loading replays them on the current account, which the keeper supplies. Each test
 * works in its own temporary directory. The last test covers RewardOffer, which encodes a single
 * offer with a pass phrase of its own.
 */
#include "adventure/saved_adventure.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "adventure/reward_offer.h"
#include "adventure/run_world.h"
#include "base/base64.h"
#include "userdata/trackable_user_data.h"
#include "userdata/trackable_user_statistics.h"
#include "userdata/vrel_user_extensions.h"

namespace qel::Vrel::Game {
namespace {

namespace fs = std::filesystem;
using GameCommon::Data::GoodsConverter;
using GameCommon::Data::StageEvent;
using Model = PellanSupport::GameCommon::Model::TrackableUserContext;

class SavedAdventureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qel-saved-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so pattern holds the real path
        // afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        directory = pattern;
        settings = std::make_unique<platform::StoredSettings>(directory);
        world.tables.Load<StageEvent>(R"([{"Id": 10100001, "Name": "입구", "Type": "Main"},
                                           {"Id": 10100101, "Name": "둥지", "Type": "Boss"}])");
        auto account = std::make_shared<Model>();
        // The tag has to match the default in Saved(), since the key for reading a save is made
        // from it.
        account->User()->SetTag(std::string("Guest#4F2A"));
        account->Statistics()->SetPlayCount(3);
        keeper.SetTrackableUserContext(account);
    }
    void TearDown() override {
        // The settings work in this directory, so they are released before it is removed.
        settings.reset();
        std::error_code ignored;
        // The overload with an error code does not throw, so a failed cleanup cannot fail a test.
        fs::remove_all(directory, ignored);
    }

    // Tag and end point do different jobs: the tag makes the key, the end point is part of the
    // entry names. Two objects with the same arguments see the same save.
    SavedAdventure Saved(const std::string& tag = "Guest#4F2A", const std::string& endPoint = "dev") {
        return SavedAdventure(*settings, endPoint, SavedAdventure::MakeContextEncryptorKey(tag));
    }

    // A run in act 2 of the first scenario, with one of everything the save holds.
    std::shared_ptr<GameContext> MakeRun() {
        auto context = std::make_shared<GameContext>();
        context->CharacterTableId = 1060001;
        context->ScenarioTableId = 1080001;
        context->Difficulty = GameContext::DifficultyKind::Hard;
        context->AdventureContext = std::make_shared<AdventureContext>();
        context->StageContext = std::make_shared<StageContext>();
        context->EventContext = std::make_shared<Data::StageEventSystem::EventContext>();
        // Sets the back pointers from event to stage and from stage to run, so all three parts
        // have to exist by now.
        context->Link();
        AdventureContext& run = *context->AdventureContext;
        run.Act = 2;
        run.LoadCount = 1;
        run.FateLevel = 3;
        for (const char* goods : {"V:1010106:100", "V:1010003:30", "K:1030001", "E:1040003:1", "F:1070001:2"}) {
            run.GainGoods(*GoodsConverter::TryParse(goods));
        }
        // An entry that exists with amount 0 differs from a missing one. It is saved as an empty
        // object and has to come back.
        run.Values.Add(1010104, {0});
        // A fate reward is recorded in FateGoods and also credited, so 1010101 appears in Values
        // with amount 2.
        run.GainReward({true, *GoodsConverter::TryParse("V:1010101:2")});
        run.OccurredEventCounter.Add(10100001, 1);
        context->StageContext->Boss = StageEvent::Table()->TryGet(10100101)->MakeAlias();
        // Next is present but names no event. The JSON leaves it out, and loading has to bring it
        // back as present and empty.
        context->StageContext->Next.emplace();
        context->StageContext->Progress = 3;
        context->EventContext->Current = StageEvent::Table()->TryGet(10100001)->MakeAlias();
        context->LogUc = keeper.CloneUserContext();
        // The tracker has to be in place before the play count changes, or the change from 3 to 4
        // would not be recorded and the save would carry no change set.
        context->LogUc->SetTracker(std::make_shared<PellanSupport::GameCommon::Model::TrackableUserContextTracker>());
        context->LogUc->Statistics()->SetPlayCount(4);
        return context;
    }

    testing::RunWorld world;
    fs::path directory;
    std::unique_ptr<platform::StoredSettings> settings;
    TrackableUserContextKeeper keeper;
};

TEST_F(SavedAdventureTest, WritesTheCompactJsonOfWritableMembersInOrderWithoutDefaults) {
    auto context = MakeRun();
    const std::string changes = Base64Encode(UserExtensions::ComputeChanges(*context->LogUc));
    ASSERT_FALSE(changes.empty());
    // The exact text matters, because member order and left-out defaults are part of the format.
    // Enum values appear by name, and events as type, id and name.
    const std::string expected =
        R"({"LogUcContextChanges":")" + changes +
        R"(","CharacterTableId":1060001,"ScenarioTableId":1080001,"Difficulty":"Hard",)"
        R"("AdventureContext":{"Act":2,"LoadCount":1,"FateLevel":3,)"
        R"("Values":{"1010106":{"Amount":100},"1010105":{"Amount":100},"1010003":{"Amount":30},"1010104":{},"1010101":{"Amount":2}},)"
        R"("Skills":{"1030001":{"SortOrder":1,"Grade":1,"Amount":3}},)"
        R"("Emblems":{"1040003":{"Tier":1,"Level":1,"LevelUpOrder":2}},)"
        R"("Flags":{"1070001":{"Amount":2}},"FateGoods":["V:1010101:2"],"OccurredEventCounter":{"10100001":1}},)"
        R"("StageContext":{"Boss":"StageEvent:10100101:둥지","Progress":3},)"
        R"("EventContext":{"Current":"StageEvent:10100001:입구"}})";
    EXPECT_EQ(GameContextHelper::Serialize(*context), expected);
    // Serialize computes the change set itself and leaves it in the context; MakeRun never sets
    // this field.
    EXPECT_EQ(context->LogUcContextChanges, changes);
}

TEST_F(SavedAdventureTest, ARunReadsBackAsItWasSavedOnTopOfTheCurrentAccount) {
    auto context = MakeRun();
    // The offer is opaque text to the save, so the semicolon has to survive unchanged.
    context->EventContext->SetRewardContext(0, "pass;cipher");
    const SavedAdventure saved = Saved();
    saved.SaveAdventureNow(*context);
    EXPECT_TRUE(saved.SavedGameExists());
    // Another end point has its own entries, so the save under dev is invisible to qa.
    EXPECT_FALSE(Saved("Guest#4F2A", "qa").SavedGameExists());

    // The account moved on since the save; the run's change set replays on top of it.
    keeper.TrackableUserContext()->User()->SetGemCash(50);
    const auto [restored, accepted] = saved.LoadSavedAdventure(&keeper);
    ASSERT_TRUE(accepted);
    ASSERT_TRUE(restored);
    EXPECT_TRUE(restored->IsRestored);
    // The back pointers are not in the JSON; loading has to link the new objects to each other,
    // not to the old ones.
    EXPECT_EQ(restored->StageContext->AdventureContext, restored->AdventureContext.get());
    EXPECT_EQ(restored->EventContext->StageContext, restored->StageContext.get());
    const AdventureContext& run = *restored->AdventureContext;
    EXPECT_EQ(run.Act, 2);
    EXPECT_EQ(run.GetHp(), 100);
    EXPECT_EQ(run.Gold(), 30);
    EXPECT_EQ(run.Values.At(1010104).Amount, 0);
    EXPECT_EQ(run.Skills.At(1030001).Amount, 3);
    EXPECT_EQ(run.Emblems.At(1040003).Tier, 1);
    EXPECT_EQ(run.Flags.At(1070001).Amount, 2);
    ASSERT_EQ(run.FateGoods.size(), 1u);
    EXPECT_EQ(run.OccurredEventCounter.At(10100001), 1);
    EXPECT_EQ(restored->StageContext->Boss->Value->Id, 10100101);
    ASSERT_TRUE(restored->StageContext->Next.has_value());
    // The optional is filled while the event inside it is null, just as MakeRun left it.
    EXPECT_EQ(restored->StageContext->Next->Value, nullptr);
    EXPECT_EQ(restored->EventContext->Current->Value->Id, 10100001);
    EXPECT_EQ(restored->Difficulty, GameContext::DifficultyKind::Hard);
    EXPECT_EQ(restored->EventContext->DequeueRewardContext().second, "pass;cipher");
    // The change set has been replayed into LogUc by now and is cleared.
    EXPECT_TRUE(restored->LogUcContextChanges.empty());
    EXPECT_EQ(restored->LogUc->Statistics()->PlayCount(), 4);
    // The play count of 4 comes from the save and the 50 gems from the current account, which
    // shows that the save does not overwrite the account as a whole.
    EXPECT_EQ(restored->LogUc->User()->GemCash(), 50);
    // The replayed changes still count as pending, so they can be part of the next save.
    EXPECT_TRUE(restored->LogUc->Changed());

    saved.ClearSavedAdventure();
    EXPECT_FALSE(saved.SavedGameExists());
    // The offers live in an entry of their own, which has to go together with the run.
    EXPECT_FALSE(settings->HasKey(saved.RewardContextMapKey()));
}

TEST_F(SavedAdventureTest, AnEventWithoutOffersStoresNullAndTheOldOfferJoinsTheMap) {
    auto context = MakeRun();
    const SavedAdventure saved = Saved();
    saved.SaveAdventureNow(*context);
    // The entry is written even without offers, as an encrypted null, so offers of an earlier save
    // cannot stay behind.
    EXPECT_EQ(saved.ContextEncryptor().Decrypt(settings->GetString(saved.RewardContextMapKey())), "null");
    auto [empty, accepted] = saved.LoadSavedAdventure(&keeper);
    ASSERT_TRUE(accepted);
    // The stored null comes back as an empty map, not as an absent one.
    EXPECT_EQ(empty->EventContext->RewardContextMap->Count(), 0);

    context->EventContext->SetRewardContext(0, "a");
    context->EventContext->SetRewardContext(1, "b");
    saved.SaveAdventureNow(*context);
    // An older entry holds one offer without an index. Loading puts it behind the indexed ones, at
    // 2 after 0 and 1, and removes the entry so that it is not added again.
    settings->SetString(saved.DeprecatedRewardContextKey(), *saved.ContextEncryptor().Encrypt(std::string("old")));
    auto [restored, ok] = saved.LoadSavedAdventure(&keeper);
    ASSERT_TRUE(ok);
    EXPECT_EQ(restored->EventContext->RewardContextMap->At(2), "old");
    EXPECT_FALSE(settings->HasKey(saved.DeprecatedRewardContextKey()));
}

TEST_F(SavedAdventureTest, EverySpoiledSaveIsRefused) {
    auto context = MakeRun();
    const SavedAdventure saved = Saved();
    // Encrypts the text with the right key, so that the content itself is what gets refused and
    // not the decryption.
    const auto store = [&](const std::string& plain) {
        settings->SetString(saved.GameContextKey(), *saved.ContextEncryptor().Encrypt(plain));
    };
    const auto refused = [&](const char* what) {
        const auto [restored, accepted] = saved.LoadSavedAdventure(&keeper);
        EXPECT_FALSE(accepted) << what;
        EXPECT_EQ(restored, nullptr) << what;
    };

    // A valid save comes first, so the offers entry is in order and only the run's entry is
    // spoiled in the cases below.
    saved.SaveAdventureNow(*context);
    {
        const auto [restored, accepted] = Saved("Guest#0000").LoadSavedAdventure(&keeper);
        EXPECT_FALSE(accepted) << "another account's tag";
    }
    // Without an account there is nothing to replay the change set on.
    TrackableUserContextKeeper nobody;
    EXPECT_FALSE(saved.LoadSavedAdventure(&nobody).second) << "no account";

    const std::string json = GameContextHelper::Serialize(*context);
    store(json.substr(0, json.size() / 2));
    refused("truncated");
    // The bytes FF and FE occur in no valid UTF-8 text.
    store("\xff\xfe{}");
    refused("not UTF-8");
    store("[]");
    refused("not a run");
    // EventContext is missing here; all three parts are required, even if they are empty.
    store(R"({"AdventureContext":{},"StageContext":{}})");
    refused("a missing part");
    // A tag chooses no type: the run reads as the plain run it is.
    store(R"({"$type":"StageContext","AdventureContext":{"$type":"EndResult","Act":3},"StageContext":{},)"
          R"("EventContext":{"Current":"StageEvent:10100001:입구"}})");
    {
        const auto [restored, accepted] = saved.LoadSavedAdventure(&keeper);
        // This load succeeds even though most members are absent, since those keep their defaults.
        ASSERT_TRUE(accepted);
        EXPECT_EQ(restored->AdventureContext->Act, 3);
    }
    store(R"({"AdventureContext":{},"StageContext":{},"EventContext":{"Current":"StageEvent:10109999:없음"}})");
    refused("an event that no longer exists");

    // A change set that grants gems is no run's change set.
    auto edited = keeper.CloneUserContext();
    edited->SetTracker(std::make_shared<PellanSupport::GameCommon::Model::TrackableUserContextTracker>());
    // Saving accepts this change and only loading turns it down. A play count change like the one
    // in MakeRun passes.
    edited->User()->SetGemCash(99999);
    context->LogUc = edited;
    saved.SaveAdventureNow(*context);
    refused("a tampered change set");

    settings->SetString(saved.GameContextKey(), "");
    refused("an empty save");
}

TEST_F(SavedAdventureTest, ThePassPhraseIsTheBase64OfTheTagsMd5) {
    EXPECT_EQ(SavedAdventure::MakeContextEncryptorKey(std::string("")), "1B2M2Y8AsgTpgAmY7PhCfg==");
    // A missing tag and an empty one give the same key.
    EXPECT_EQ(SavedAdventure::MakeContextEncryptorKey(std::nullopt), "1B2M2Y8AsgTpgAmY7PhCfg==");
    // The tag is not part of the entry names, so accounts on one end point share the same entries
    // and differ only in the key.
    EXPECT_EQ(Saved().GameContextKey(), "Qel:dev:GameContext");
    EXPECT_EQ(Saved().RewardContextMapKey(), "Qel:dev:RewardContextMap");
    EXPECT_EQ(Saved().DeprecatedRewardContextKey(), "Qel:dev:RewardContext");
}

}  // namespace
}  // namespace qel::Vrel::Game

namespace qel::Vrel::Game {
namespace {

TEST(RewardOfferTest, AnEntryCarriesItsOwnPassPhraseAndReadsBack) {
    RewardOffer offer;
    offer.GoodsList = {*GameCommon::Data::GoodsConverter::TryParse("K:1030001"),
                       *GameCommon::Data::GoodsConverter::TryParse("V:1010003:10")};
    offer.RefreshCount = 2;
    const std::string entry = RewardOffer::Encode(offer);
    const size_t separator = entry.find(';');
    // The pass phrase is the Base64 text of four bytes, which is always eight characters. Base64
    // has no semicolon, so the first one found is the separator.
    ASSERT_EQ(separator, 8u);
    const auto back = RewardOffer::Decode(entry);
    ASSERT_TRUE(back);
    // The size is asserted first because the next line indexes the second element.
    ASSERT_EQ(back->GoodsList.size(), 2u);
    EXPECT_EQ(back->GoodsList[1].ToString(), "V:1010003:10");
    EXPECT_EQ(back->RefreshCount, 2);

    EXPECT_FALSE(RewardOffer::Decode("no separator"));
    // The body is unchanged but comes with a different pass phrase, so it cannot be read.
    EXPECT_FALSE(RewardOffer::Decode("AAAAAA==;" + entry.substr(separator + 1)));
    // Here the pass phrase is the right one and the body is replaced. Decode returns no offer
    // instead of throwing.
    EXPECT_FALSE(RewardOffer::Decode(entry.substr(0, separator + 1) + "bm90IGEgY2lwaGVy"));
}

}  // namespace
}  // namespace qel::Vrel::Game
