// Whole battles of the sample content through the controller, as qel-tool battle fights them.

#include "battle/battle_controller_headless.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/errors.h"
#include "data/character.h"
#include "data/design_tables.h"
#include "data/emblem.h"
#include "data/game_rule.h"
#include "data/monster.h"
#include "data/pellan_support/difficulty.h"
#include "data/skill.h"
#include "data/status_effect.h"
#include "support/sample_content.h"

namespace qel {
namespace {

using namespace GameCommon::Data;  // NOLINT(google-build-using-namespace): the record types

// Shares one set of loaded tables between the tests of the suite, since loading is done once and
// the battles look their rows up in global tables. The game rule is global too and is set after
// the tables.
class HeadlessBattleTest : public ::testing::Test {
  public:
    static void SetUpTestSuite() {
        tables = new testing::DesignTables();
        testing::LoadSampleBattleTables(*tables);
        tables->Load<Vrel::PellanSupport::GameCommon::Data::Difficulty>(testing::ReadSampleTable("DifficultyTable"));
        auto rule = std::make_shared<GameRule>();
        // One revival at 30 percent of hp is allowed, so the battles below must also end when a
        // revival takes place.
        rule->Adventure.Revival.MaxCount = 1;
        rule->Adventure.Revival.HpRate = 0.3f;
        GameRule::SetData(rule);
    }
    static void TearDownTestSuite() {
        // The rule is global and would outlive the suite, so it is reset along with the tables.
        GameRule::SetData(nullptr);
        delete tables;
        tables = nullptr;
    }

    // Runs one battle to its end and returns the result. The log callback keeps the caller's
    // pointer, which is fine because the battle is destroyed before this method returns; with a
    // null pointer no callback is set.
    static HeadlessBattle::Result Fight(uint64_t seed, int32_t character, int32_t monster, HeadlessBattle::Bot bot,
                                        std::vector<std::string>* lines = nullptr) {
        HeadlessBattle::Options options;
        options.Seed = seed;
        options.CharacterId = character;
        options.MonsterId = monster;
        options.DifficultyId = 2030003;
        options.CardBot = bot;
        if (lines != nullptr) options.OnLine = [lines](const std::string& line) { lines->push_back(line); };
        HeadlessBattle battle(options);
        return battle.Run();
    }

    static inline testing::DesignTables* tables = nullptr;
};

// Tries each pairing of character and monster with both bots under one fixed seed, so a failing
// pair can be replayed.
TEST_F(HeadlessBattleTest, EverySampleBattleEnds) {
    for (const auto& character : Character::Table()->Values()) {
        for (const auto& monster : Monster::Table()->Values()) {
            for (const auto bot : {HeadlessBattle::Bot::First, HeadlessBattle::Bot::Random}) {
                SCOPED_TRACE(std::to_string(character->Id) + " against " + std::to_string(monster->Id));
                const auto result = Fight(11, character->Id, monster->Id, bot);
                EXPECT_TRUE(result.Finished);
                // With Retreat excluded, an outcome other than Win is treated below as a loss of
                // the player.
                EXPECT_NE(result.Outcome, BattleOutcome::Retreat);
                EXPECT_GE(result.Turns, 1);
                // Whoever lost is at 0 or less.
                if (result.Outcome == BattleOutcome::Win) {
                    EXPECT_LE(result.MonsterHp, 0);
                    EXPECT_GT(result.PlayerHp, 0);
                } else {
                    EXPECT_LE(result.PlayerHp, 0);
                }
            }
        }
    }
}

// Equal seeds must repeat the log line by line, and not merely the outcome. Seed 6 is the
// counter-check: without it, a battle that ignored its seed would pass.
TEST_F(HeadlessBattleTest, SameSeedFightsTheSameBattle) {
    std::vector<std::string> first;
    std::vector<std::string> again;
    std::vector<std::string> other;
    const auto a = Fight(5, 1060002, 2010007, HeadlessBattle::Bot::Random, &first);
    const auto b = Fight(5, 1060002, 2010007, HeadlessBattle::Bot::Random, &again);
    Fight(6, 1060002, 2010007, HeadlessBattle::Bot::Random, &other);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, again);
    EXPECT_EQ(a.Turns, b.Turns);
    EXPECT_EQ(a.PlayerHp, b.PlayerHp);
    EXPECT_NE(first, other);
}

// The constructor itself has to throw, as Run is not called here.
TEST_F(HeadlessBattleTest, UnknownRowsAreRefusedBeforeAnyFrame) {
    HeadlessBattle::Options options;
    options.CharacterId = 1060001;
    options.MonsterId = 2010001;
    for (const auto& change : std::vector<std::function<void(HeadlessBattle::Options&)>>{
             [](HeadlessBattle::Options& o) { o.CharacterId = 1; }, [](HeadlessBattle::Options& o) { o.MonsterId = 2; },
             [](HeadlessBattle::Options& o) { o.DifficultyId = 3; }}) {
        // Copies the valid options afresh, so that each case carries a single unknown id.
        HeadlessBattle::Options bad = options;
        change(bad);
        EXPECT_THROW(HeadlessBattle{bad}, KeyNotFoundError);
    }
}

}  // namespace
}  // namespace qel
