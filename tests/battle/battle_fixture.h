#pragma once

// What the battle tests share: design rows written here (not the sample content), dice whose every
// roll the test scripts, a view that records what it is told, an identity lottery (ticket = roll, so a
// rate r wins exactly when the roll is below r x 1000) and the Korean particles.
//
//   class MyTest : public testing::BattleTest {};
//   TEST_F(MyTest, ...) { playerCritical->Rolls({0}); UseSkill(*player, kSlash); ... }

#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "battle/lots.h"
#include "battle/monster_entry.h"
#include "battle/player_entry.h"
#include "core/language_code.h"
#include "core/nls.h"
#include "core/random_utility.h"
#include "data/design_tables.h"
#include "data/emblem.h"
#include "data/skill.h"
#include "data/status_effect.h"
#include "support/scripted_random_generator.h"

namespace qel::testing {

class ScriptedDice final : public ILotsDice {
  public:
    ScriptedDice& Rolls(std::initializer_list<int32_t> rolls) {
        _rolls.insert(_rolls.end(), rolls);
        return *this;
    }
    int32_t Roll(int32_t length) override {
        ++rolled;
        if (_rolls.empty()) throw std::logic_error("ScriptedDice: a roll nobody scripted");
        const int32_t roll = _rolls.front();
        _rolls.pop_front();
        if (roll < 0 || roll >= length) throw std::logic_error("ScriptedDice: roll outside the length");
        return roll;
    }
    bool Exhausted() const { return _rolls.empty(); }

    int rolled = 0;

  private:
    std::deque<int32_t> _rolls;
};

class RecordingView final : public IEntryView {
  public:
    using State = std::tuple<EntryViewState, int32_t, bool>;

    void SetState(EntryViewState state, int32_t value, bool isCritical) override {
        states.emplace_back(state, value, isCritical);
    }
    void EmblemActivate(int32_t id) override { activations.push_back(id); }

    // The states only, in order.
    std::vector<EntryViewState> Names() const {
        std::vector<EntryViewState> names;
        for (const auto& state : states) names.push_back(std::get<0>(state));
        return names;
    }

    std::vector<State> states;
    std::vector<int32_t> activations;
};

// Fixed stats for Init.
struct Stats final : GameCommon::Data::IStats {
    int32_t attack = 10, defense = 0, hp = 100, maxHp = 100;
    float criticalChance = 0, criticalDamage = 1.5f, dodgeChance = 0;

    int32_t GetAttack() const override { return attack; }
    int32_t GetDefense() const override { return defense; }
    float GetCriticalChance() const override { return criticalChance; }
    float GetCriticalDamage() const override { return criticalDamage; }
    int32_t GetHp() const override { return hp; }
    int32_t GetMaxHp() const override { return maxHp; }
    float GetDodgeChance() const override { return dodgeChance; }
};

struct Display final : GameCommon::Data::IDisplay {
    std::string name;
    std::string GetName() const override { return name; }
    std::string GetImage() const override { return name + "_image"; }
    std::string GetDescription() const override { return {}; }
};

// Status ids of the rows below.
enum Status : int32_t {
    kParalysis = 1020001,  // incapacitated, per turn
    kStun = 1020002,       // incapacitated, all per turn
    kUnstoppable = 1020037,
    kFirstStrike = 1020012,  // precedence; kept while precedence is lost
    kInitiative = 1020013,   // precedence, never wears off
    kHaste = 1020007,        // accelerator
    kGuard = 1020011,        // defense 2 per stack, one stack per hit taken
    kBulwark = 1020073,      // defense 10 fixed, all stacks per hit taken
    kVulnerable = 1020020,   // damage modifier +20 per stack
    kThorns = 1020030,       // counter-attack 3 per stack
    kLeech = 1020031,        // blood-sucking 50 % per stack
    kBurn = 1020035,         // damage 4 per stack at the turn end, one stack per turn
    kPoison = 1020040,       // damage 1 per stack at the turn end, all stacks per turn
    kMight = 1020050,        // attack +5 per stack
    kIronSkin = 1020051,     // defense +3 fixed
    kVigor = 1020052,        // max hp +10 per stack
    kKeen = 1020053,         // critical chance +10 % per stack
    kRuin = 1020054,         // critical damage +50 % per stack
    kEvasion = 1020055,      // dodge chance +25 % per stack
    kInert = 1020056,        // stats modifier without a calculate type: no effect
    kBomb = 1020060,         // stack-out damage 5, threshold 3, all per turn
    kCurse = 1020061,        // at the turn end gives its holder burn
    kFury = 1020062,         // before an attack gives might
    kAfterglow = 1020063,    // after an attack gives guard
    kFleeting = 1020070,     // immediate: never held
    kMomentum = 1020071,     // one stack per attack made
    kFervor = 1020072,       // all stacks per attack made
    kAnchor = 1020074,       // never wears off
};

enum SkillId : int32_t {
    kSlash = 1030001,       // attack x (1 + 0.5 level), unlimited
    kShield = 1030002,      // 3 guard to self; 2 uses (+1 per grade), cool-down 2
    kMend = 1030003,        // heal 0.5 max hp of the healed side; 1 use
    kAmplify = 1030004,     // multiply burn x 2 on both sides
    kDampen = 1030005,      // multiply burn x 0.5 on the enemy
    kRecharge = 1030006,    // charge 2 uses of the other skills; does not consume the turn
    kIgnite = 1030007,      // 3 burn to the enemy, delay 2
    kStrike = 1030008,      // attack, 3 uses (+1 per grade)
    kBlessing = 1030009,    // heal both sides
    kAnnihilate = 1030010,  // attack 1000 flat
};

enum EmblemId : int32_t {
    kValor = 1040001,    // start, always: might to self
    kWarden = 1040002,   // every turn, 50 %: guard to both; fewer effects than MaxLevel
    kDestiny = 1040003,  // fate, every 2 turns, always: burn to both
    kHollow = 1040004,   // no effects
    kWither = 1040005,   // every turn, never: burn to the enemy
    kTrinket = 1040006,  // start, always, gives an item: no status
    kRot = 1040007,      // every 3 turns, always: poison to the enemy
};

class BattleTest : public ::testing::Test {
  public:
    BattleTest() {
        LoadTables(tables);
        UseIdentityLottery();
        Nls::LoadTableFromText(LanguageCode::Korean, "조사=로\t로\n조사=으로\t으로\n", /*forceReload=*/true);
        Nls::SetLanguage(LanguageCode::Korean);
        player = std::make_shared<PlayerEntry>(CombatDice{playerCritical, playerDodge, playerEmblem});
        monster = std::make_shared<MonsterEntry>(CombatDice{monsterCritical, monsterDodge, monsterEmblem}, monsterBag);
        playerDisplay.name = "용사";
        monsterDisplay.name = "슬라임";
        player->Init(playerStats, playerDisplay, {}, {});
        monster->Init(monsterStats, monsterDisplay, {}, {});
        Bind();
    }
    ~BattleTest() override { Nls::Reset(); }

    static void LoadTables(DesignTables& tables);

  public:
    // Ticket i is i: a rate r wins exactly when the roll is below round(r x 1000).
    static void UseIdentityLottery();

  public:
    void Bind() {
        player->SetOpponent(monster.get());
        monster->SetOpponent(player.get());
        player->SetLogQueue(log);
        monster->SetLogQueue(log);
        player->SetEntryView(&playerView);
        monster->SetEntryView(&monsterView);
    }

    static std::shared_ptr<const GameCommon::Data::StatusEffect> StatusRow(int32_t id) {
        return GameCommon::Data::StatusEffect::Table()->Item(id);
    }
    static std::shared_ptr<const GameCommon::Data::Skill> SkillRow(int32_t id) {
        return GameCommon::Data::Skill::Table()->Item(id);
    }
    // Skills held at their own grade with their own uses, in the order given.
    static CombatEntry::UserSkills Skills(std::initializer_list<int32_t> ids);

    // Selects the held skill and uses it.
    void Use(CombatEntry& entry, int32_t skillId);
    std::vector<std::string> TakeLog() {
        std::vector<std::string> lines(log->begin(), log->end());
        log->clear();
        return lines;
    }

    DesignTables tables;
    std::shared_ptr<ScriptedDice> playerCritical = std::make_shared<ScriptedDice>();
    std::shared_ptr<ScriptedDice> playerDodge = std::make_shared<ScriptedDice>();
    std::shared_ptr<ScriptedDice> playerEmblem = std::make_shared<ScriptedDice>();
    std::shared_ptr<ScriptedDice> monsterCritical = std::make_shared<ScriptedDice>();
    std::shared_ptr<ScriptedDice> monsterDodge = std::make_shared<ScriptedDice>();
    std::shared_ptr<ScriptedDice> monsterEmblem = std::make_shared<ScriptedDice>();
    std::shared_ptr<ScriptedRandomGenerator> monsterBag = std::make_shared<ScriptedRandomGenerator>();
    Stats playerStats;
    Stats monsterStats;
    Display playerDisplay;
    Display monsterDisplay;
    std::shared_ptr<PlayerEntry> player;
    std::shared_ptr<MonsterEntry> monster;
    std::shared_ptr<LogQueue> log = std::make_shared<LogQueue>();
    RecordingView playerView;
    RecordingView monsterView;
};

}  // namespace qel::testing
