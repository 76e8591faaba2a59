/*
 * Checks that StateCondition answers from the game context at each call instead of keeping a copy.
 * The same object is asked before a run exists, after the contexts are filled in and again after
 * hp is lost.
 */
#include "adventure/state_condition.h"

#include <gtest/gtest.h>

#include <memory>

#include "adventure/run_world.h"
#include "userdata/trackable_user_statistics.h"

namespace qel::Vrel::Game {
namespace {

TEST(StateConditionTest, ReadsTheRunAtTheMomentItIsAsked) {
    testing::RunWorld world;
    // The row has to exist before the run is set up, because the TryGet result below is
    // dereferenced to make the alias.
    world.tables.Load<GameCommon::Data::StageEvent>(R"([{"Id": 10100101, "Name": "둥지", "Type": "Boss"}])");
    GameContext game;
    const StateCondition state(game);
    // Without a run every input reads as nothing.
    EXPECT_EQ(state.GetPlayCount(), 0);
    EXPECT_EQ(state.GetHp(), 0);
    EXPECT_EQ(state.GetNext(), nullptr);
    EXPECT_TRUE(state.GetFlags().Empty());

    game.CharacterTableId = 1060002;
    game.AdventureContext = std::make_shared<AdventureContext>();
    game.StageContext = std::make_shared<StageContext>();
    game.EventContext = std::make_shared<Data::StageEventSystem::EventContext>();
    game.Link();
    game.LogUc = std::make_shared<PellanSupport::GameCommon::Model::TrackableUserContext>();
    game.LogUc->Statistics()->SetPlayCount(1);  // the first run of the account
    game.AdventureContext->Act = 2;
    // Gaining 40 maximum hp raises current hp by the same amount, which is why GetHp reads 40
    // although no hp goods are listed.
    for (const char* goods : {"V:1010106:40", "V:1010003:15", "F:1070002:3"}) {
        game.AdventureContext->GainGoods(*GameCommon::Data::GoodsConverter::TryParse(goods));
    }
    game.StageContext->Progress = 4;
    game.StageContext->Next = GameCommon::Data::StageEvent::Table()->TryGet(10100101)->MakeAlias();

    EXPECT_EQ(state.GetPlayCount(), 1);
    EXPECT_EQ(state.GetAct(), 2);
    EXPECT_EQ(state.GetProgress(), 4);
    EXPECT_EQ(state.GetHp(), 40);
    EXPECT_EQ(state.GetGold(), 15);
    EXPECT_EQ(state.GetCharacter(), 1060002);
    EXPECT_EQ(state.GetFlags().At(1070002).Amount, 3);
    ASSERT_NE(state.GetNext(), nullptr);
    EXPECT_EQ(state.GetNext()->Id, 10100101);
    // Taking 40 from 40 leaves 0, and the state built at the start reports it.
    game.AdventureContext->GainGoods(GameCommon::Data::Goods::MakeValue(GameCommon::Data::Value::TableId::Hp, -40));
    EXPECT_EQ(state.GetHp(), 0);
}

}  // namespace
}  // namespace qel::Vrel::Game
