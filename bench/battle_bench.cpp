// The cost of the battle rules without any pacing: one skill use between two fighters built from the
// sample content, and whole headless exchanges (both offenses and the turn end, in the controller's
// order) per second. No view is bound and nothing waits for a frame, so the figures are the rules
// alone; the screen adds TurnDuration per update on top. Then the same through the battle controller at
// zero pacing: whole battles per second, and the frames of one turn; last one turn with the battle screen
// attached and drawn into a terminal buffer every frame, at 80x24 and at 120x40.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "battle/battle_controller_headless.h"
#include "battle/monster_entry.h"
#include "battle/monster_extensions.h"
#include "battle/player_entry.h"
#include "battle/view/battle_view.h"
#include "battle/view/fight_sequence.h"
#include "data/character.h"
#include "data/design_tables.h"
#include "data/emblem.h"
#include "data/game_rule.h"
#include "data/monster.h"
#include "data/pellan_support/difficulty.h"
#include "data/skill.h"
#include "data/status_effect.h"
#include "platform/term/terminal_driver.h"
#include "platform/ui/node.h"
#include "ui/message_box.h"
#include "ui/ui_dialog_canvas.h"
#include "ui/ui_dialog_manager.h"

namespace {

using namespace qel;
using namespace qel::GameCommon::Data;

std::string ReadTable(const std::string& name) {
    std::ifstream in(std::filesystem::path(QEL_SOURCE_DIR) / "content/tables" / (name + ".json"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

testing::DesignTables& SampleTables() {
    static testing::DesignTables* tables = [] {
        auto* loaded = new testing::DesignTables();
        loaded->Load<StatusEffect>(ReadTable("StatusEffectTable"));
        StatusEffect::FillStackDownAt();
        loaded->Load<Skill>(ReadTable("SkillTable"));
        loaded->Load<Emblem>(ReadTable("EmblemTable"));
        loaded->Load<Monster>(ReadTable("MonsterTable"));
        loaded->Load<Character>(ReadTable("CharacterTable"));
        loaded->Load<Vrel::PellanSupport::GameCommon::Data::Difficulty>(ReadTable("DifficultyTable"));
        auto rule = std::make_shared<GameRule>();
        rule->Adventure.Revival.MaxCount = 1;
        rule->Adventure.Revival.HpRate = 0.3f;
        GameRule::SetData(rule);
        return loaded;
    }();
    return *tables;
}

// The warrior against the mine's master: both hold emblems, statuses and several skills.
struct Battle {
    std::shared_ptr<const Character> hero = Character::Table()->Item(1060001);
    std::shared_ptr<const Monster> boss = Monster::Table()->Item(2010007);
    TrainedStats bossStats = MonsterExtensions::GetStatsWithDifficulty(*boss, nullptr);
    PlayerEntry player;
    MonsterEntry monster;
    std::shared_ptr<LogQueue> log = std::make_shared<LogQueue>();
    int64_t battles = 0;
    int64_t playerWins = 0;

    struct HeroStats final : IStats {
        explicit HeroStats(const Character& c) : c(c) {}
        const Character& c;
        int32_t GetAttack() const override { return c.Attack * 2; }
        int32_t GetDefense() const override { return c.Defense; }
        float GetCriticalChance() const override { return c.CriticalChance; }
        float GetCriticalDamage() const override { return c.CriticalDamage; }
        int32_t GetHp() const override { return c.Hp * 4; }
        int32_t GetMaxHp() const override { return c.Hp * 4; }
        float GetDodgeChance() const override { return c.DodgeChance; }
    };

    Battle() { Reset(); }

    void Reset() {
        CombatEntry::UserEmblems heroEmblems;
        heroEmblems.Add(1040001, {1, 3, 1});
        heroEmblems.Add(1040003, {1, 3, 2});
        CombatEntry::UserSkills heroSkills;
        int32_t order = 0;
        for (const int32_t id : {1030001, 1030002, 1030003, 1030016, 1030019}) {
            const auto skill = Skill::Table()->Item(id);
            heroSkills.Add(id, {++order, static_cast<int32_t>(skill->Grade) + 1, skill->Count + 50});
        }
        player.Init(HeroStats(*hero), *hero, heroEmblems, heroSkills);
        CombatEntry::UserEmblems bossEmblems;
        bossEmblems.Add(boss->Emblem->Id, {0, boss->Emblem->Count, 0});
        CombatEntry::UserSkills bossSkills;
        for (const auto& entry : boss->Skill) {
            const auto skill = Skill::Table()->Item(entry->Item);
            bossSkills.Set(entry->Item, {0, static_cast<int32_t>(skill->Grade), skill->Count});
        }
        monster.Init(bossStats, *boss, bossEmblems, bossSkills);
        monster.SetProbSkills(boss->Skill);
        player.SetOpponent(&monster);
        monster.SetOpponent(&player);
        player.SetLogQueue(log);
        monster.SetLogQueue(log);
    }

    // What the screen would replay and then clear.
    void Drain() {
        log->clear();
        for (CombatEntry* entry : {static_cast<CombatEntry*>(&player), static_cast<CombatEntry*>(&monster)}) {
            entry->StatusChanges()->Clear();
            entry->SkillChanges()->Clear();
            entry->GetDamageMeter().Clear();
        }
    }

    bool Over() const { return player.GetHp() <= 0 || monster.GetHp() <= 0; }

    void ChooseFirstUsable() {
        for (const auto& skill : player.GetActiveSkills()) {
            player.SetSelectedSkill(skill);
            if (player.SelectedSkill()) return;
        }
    }

    void UpdateBoth() {
        player.UpdateStatsModifier();
        monster.UpdateStatsModifier();
        player.UpdateIncapacitatedState();
        monster.UpdateIncapacitatedState();
    }

    // One offense: precedence, the action (again while the skill keeps the turn) and one extra action
    // under acceleration.
    void Offense(CombatEntry& entry, bool isPlayer) {
        if (Over() || !entry.HasPrecedence(false)) return;
        bool extraDone = false;
        for (int actions = 0; actions < 8 && !Over(); ++actions) {
            if (!entry.IncapacitatedState().Incapacitated) {
                if (isPlayer) ChooseFirstUsable();
                const bool consume = !entry.SelectedSkill() || entry.SelectedSkill()->Skill->ConsumeTurn;
                entry.UseSelectedSkill();
                player.UpdateStatsModifier();
                monster.UpdateStatsModifier();
                entry.ReleaseSkill();
                if (!consume) {
                    UpdateBoth();
                    continue;
                }
            }
            const bool extra = !extraDone && entry.IsAccelarated();
            if (isPlayer || extra) {
                UpdateBoth();
                entry.PrepareNextSkill(extra);
            }
            if (!extra) return;
            extraDone = true;
            player.UpdateStatsModifier();
            monster.UpdateStatsModifier();
        }
    }

    void Exchange() {
        player.UpdateSkillCoolTime();
        player.ActivateEmblem(CombatEntry::TurnMask(player.TurnCount()));
        monster.ActivateEmblem(CombatEntry::TurnMask(monster.TurnCount()));
        UpdateBoth();
        monster.PrepareNextSkill(false);
        Offense(player, true);
        Offense(monster, false);
        if (!Over()) {
            player.StackDown();
            monster.StackDown();
        }
        player.IncreaseTurnCount();
        monster.IncreaseTurnCount();
        Drain();
        if (Over() || CombatEntry::IsStalemate(player, monster) || player.TurnCount() > 200) {
            ++battles;
            if (player.GetHp() > 0 && monster.GetHp() <= 0) ++playerWins;
            player.Finish();
            Reset();
            player.ActivateEmblem(1);
            monster.ActivateEmblem(1);
        }
    }
};

void BM_SkillUse(benchmark::State& state) {
    SampleTables();
    Battle battle;
    const auto slash = battle.player.ActiveSkills().At(1030001);
    for (auto _ : state) {
        battle.player.SetSelectedSkill(slash);
        battle.player.UseSelectedSkill();
        battle.player.ReleaseSkill();
        if (battle.monster.GetHp() <= 0) battle.monster.SetHp(battle.monster.GetMaxHp());
        battle.Drain();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SkillUse);

void BM_HeadlessExchange(benchmark::State& state) {
    SampleTables();
    Battle battle;
    battle.player.ActivateEmblem(1);
    battle.monster.ActivateEmblem(1);
    for (auto _ : state) battle.Exchange();
    state.SetItemsProcessed(state.iterations());
    // Turns per battle and the share the player won, to show the exchanges are real battles.
    state.counters["turns_per_battle"] =
        battle.battles > 0 ? static_cast<double>(state.iterations()) / static_cast<double>(battle.battles) : 0;
    state.counters["player_wins"] =
        battle.battles > 0 ? static_cast<double>(battle.playerWins) / static_cast<double>(battle.battles) : 0;
}
BENCHMARK(BM_HeadlessExchange);

// The warrior against the mine's master through the controller, with the card bot, until one falls.
void BM_ControllerBattle(benchmark::State& state) {
    SampleTables();
    HeadlessBattle::Options options;
    options.CharacterId = 1060001;
    options.MonsterId = 2010007;
    options.DifficultyId = 2030002;
    options.CardBot = HeadlessBattle::Bot::Random;
    int64_t turns = 0;
    int64_t frames = 0;
    uint64_t seed = 0;
    for (auto _ : state) {
        options.Seed = ++seed;
        HeadlessBattle battle(options);
        const auto result = battle.Run();
        turns += result.Turns;
        frames += result.Frames;
    }
    state.SetItemsProcessed(state.iterations());
    const auto battles = static_cast<double>(state.iterations());
    state.counters["turns_per_battle"] = battles > 0 ? static_cast<double>(turns) / battles : 0;
    state.counters["frames_per_battle"] = battles > 0 ? static_cast<double>(frames) / battles : 0;
}
BENCHMARK(BM_ControllerBattle);

// One turn through the controller: the frames from one turn label to the next, with the controller's
// screen updates, status and skill cards and history, against a monster that does not fall.
void BM_ControllerTurn(benchmark::State& state) {
    SampleTables();
    HeadlessBattle::Options options;
    options.CharacterId = 1060001;
    options.MonsterId = 2010007;
    options.CardBot = HeadlessBattle::Bot::Random;
    options.MaxTurns = 1 << 30;
    HeadlessBattle battle(options);
    battle.Start();
    int64_t frames = 0;
    for (auto _ : state) {
        auto& context = *battle.Context();
        if (context.Player->GetHp() < context.Player->GetMaxHp() / 2) context.Player->SetHp(context.Player->GetMaxHp());
        if (context.Monster->GetHp() < context.Monster->GetMaxHp() / 2)
            context.Monster->SetHp(context.Monster->GetMaxHp());
        const int32_t turn = context.Player->TurnCount();
        while (context.Player->TurnCount() == turn) {
            ++frames;
            if (!battle.Step()) {
                state.PauseTiming();
                battle.Start();
                state.ResumeTiming();
                break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_per_turn"] =
        state.iterations() > 0 ? static_cast<double>(frames) / static_cast<double>(state.iterations()) : 0;
}
BENCHMARK(BM_ControllerTurn);

// One turn on the battle screen at zero pacing: every frame runs the controller, the screen's updates and
// a render into the terminal (80x24 stacked, 120x40 with the fighters side by side). The fight goes on
// through the fight road; a fallen fighter is healed between turns.
void BM_ScreenTurn(benchmark::State& state) {
    SampleTables();
    platform::term::TerminalDriver term;
    const auto width = static_cast<int>(state.range(0));
    term.Resize(width, width >= 120 ? 40 : 24);
    UiDialogManager manager;
    UiDialogManager::Scope scope(manager);
    MessageBox::RegisterTemplate();
    MessageBox::SetTemplate(platform::ui::ObjectTemplate<MessageBox>(MessageBox::kTemplateAddress));
    BattleView::RegisterTemplate();
    UiDialogCanvas::Build(&platform::ui::Node::Create("Screen"));
    HeadlessBattle::Options options;
    options.CharacterId = 1060001;
    options.MonsterId = 2010007;
    HeadlessBattle builder(options);
    std::shared_ptr<BattleContext> context = builder.BuildContext();
    BattleView* view = nullptr;
    FightRoad road;
    road.BuildContext = [&context] { return context; };
    road.OnPrepared = [&view](BattleView& prepared) { view = &prepared; };
    auto fight = FightSequence(platform::ui::ObjectTemplate<BattleView>(BattleView::kTemplateAddress), road);
    int64_t frames = 0;
    for (auto _ : state) {
        context->Player->SetHp(context->Player->GetMaxHp());
        context->Monster->SetHp(context->Monster->GetMaxHp());
        // A real battle's history stays short; a benchmark's thousands of turns would measure its length.
        if (view != nullptr && view->_historyContent->Children().size() > 40) {
            state.PauseTiming();
            view->ClearHistory();
            term.Ui().StepFrames(1);
            state.ResumeTiming();
        }
        const int32_t turn = context->Player->TurnCount();
        while (context->Player->TurnCount() == turn && !fight.IsDone()) {
            if (view != nullptr && view->Controller().IsChoosing()) view->PickFirstUsable();
            term.Ui().StepFrames(1);
            benchmark::DoNotOptimize(term.ScreenText());
            ++frames;
        }
        if (fight.IsDone()) {
            state.SkipWithError("the fight ended");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_per_turn"] =
        state.iterations() > 0 ? static_cast<double>(frames) / static_cast<double>(state.iterations()) : 0;
    MessageBox::SetTemplate({});
}
BENCHMARK(BM_ScreenTurn)->Arg(80)->Arg(120);

}  // namespace
