/*
 * Sets up everything a ScriptPlayer needs and records what it does. SetUp loads the design rows
 * and texts, builds the run, wires the services to this fixture and builds the player on a new
 * screen. A test fills in fights or selection, calls Start with a script and steps the ui, by
 * itself or through PlayToEnd. Calls to sound, analytics, flags and reward selection go into one
 * journal, so their order relative to each other can be checked.
 */
#pragma once

// A run in front of a script player: a few design rows, stage-event texts, a run at 50 hp inside an
// event, and scripted fakes for the fight and the reward selection. Scripts are written inline.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adventure/game_context.h"
#include "adventure/script_player/script_player.h"
#include "adventure/stage_event_system/nls_script.h"
#include "adventure/stage_event_system/stage_event_script_reader.h"
#include "adventure/state_condition.h"
#include "data/design_tables.h"
#include "data/fate_level.h"
#include "data/game_rule.h"
#include "data/localization_info.h"
#include "data/monster.h"
#include "data/reward.h"
#include "data/skill.h"
#include "data/stage_event.h"
#include "data/stage_event_flag.h"
#include "data/value.h"
#include "platform/audio/audio_sink.h"
#include "platform/task/awaitables.h"
#include "platform/ui/headless_driver.h"
#include "platform/ui/node.h"

namespace qel::testing {

namespace SES = Vrel::Game::Data::StageEventSystem;
namespace GD = GameCommon::Data;

// The same number is spelled out in the StageEvent row and as the key in texts, so a change here
// has to be made in both strings too.
inline constexpr int32_t kEventId = 10100001;

class PlayerWorld : public ::testing::Test {
  public:
    void SetUp() override {
        // Run again by table tests: a fresh screen and journal each time.
        playing = {};
        if (screen != nullptr) screen->DestroyImmediate();
        // Clearing the scripted results here means a test has to fill fights and selection after
        // SetUp, and again after each repeated call.
        fights.clear();
        fightIndex = 0;
        startHps.clear();
        hpDuringFight.clear();
        journal.clear();
        selection.reset();
        tables.Load<GD::Value>(R"([{"Id": 1010003, "Name": "골드"}, {"Id": 1010101, "Name": "공격력"},
            {"Id": 1010102, "Name": "방어력"}, {"Id": 1010103}, {"Id": 1010104}, {"Id": 1010105, "Name": "체력"},
            {"Id": 1010106, "Name": "최대 체력"}, {"Id": 1010107}])");
        tables.Load<GD::Skill>(R"([{"Id": 1030001, "Name": "베기", "Grade": "Common", "Class": "All", "Count": 3},
            {"Id": 1030002, "Name": "물기", "Grade": "Common", "Class": "All", "Count": 2}])");
        tables.Load<GD::Reward>(R"([
            {"Id": 2020001, "Name": "전리품", "Title": "전리품을 하나 고르세요", "PickCount": 3, "Again": true,
             "Rewards": [["V:1010101:2", 1], ["V:1010102:2", 1], ["V:1010106:10", 1]]},
            {"Id": 2020002, "Name": "약초", "Title": "약초", "PickCount": 1, "Rewards": [["V:1010105:5", 1]]},
            {"Id": 2020801, "Name": "운명 보상", "Title": "운명", "PickCount": 1, "Rewards": [["V:1010003:7", 1]]}])");
        // The monster refers to skill 1030002 and to reward 2020002 by id and name, so these rows
        // have to be changed together.
        tables.Load<GD::Monster>(R"([{"Id": 2010001, "Name": "박쥐", "Attack": 6, "Hp": 30,
            "Skill": [[1030002, 1]], "RewardGold": "V:1010003:10", "Reward": "Reward:2020002:약초", "Bgm": "BGM_Battle_1"}])");
        tables.Load<GD::StageEvent>(R"([{"Id": 10100001, "Name": "갱도 입구", "Type": "Main"}])");
        tables.Load<GD::StageEventFlag>(R"([{"Id": 1070001, "Name": "만남"}])");
        tables.Load<GD::FateLevel>(R"([{"Id": 9010201, "Name": "운명 I", "Reward": "Reward:2020801:운명 보상"}])");
        tables.Load<GD::LocalizationInfo>(R"([{"Id": 830023, "Language": "Korean", "KeyCode": "ko"}])");
        GD::GameRule rule;
        rule.Load(std::any(std::string(R"({"Combat": {"TurnDuration": 1.2, "FastTurnDuration": 0.4},
            "Stats": {"AttackLimit": 99, "DefenseLimit": 99, "MaxHpLimit": 200, "CritLimit": 50, "DodgeLimit": 50},
            "Reward": {"MaxSkillKind": 3, "MaxEmblemKind": 3}})")));

        // The loader knows a single file name and reports any other as absent. It reads texts
        // through the captured fixture when it runs, so it must not be used after the fixture is
        // gone; TearDown resets NlsScript, whose state is static.
        SES::NlsScript::SetTextLoader([this](std::string name) -> platform::Task<std::optional<std::string>> {
            std::optional<std::string> text;
            if (name == "NlsStageEvent@ko.json") text = texts;
            co_return text;
        });
        auto language = SES::NlsScript::SetLanguage(LanguageCode::Korean, /*force=*/true);
        // The text loads in a task, so frames are stepped before anything asks for a line.
        ui.StepFrames(2);

        game.AdventureContext = std::make_shared<Vrel::Game::AdventureContext>();
        game.StageContext = std::make_shared<Vrel::Game::StageContext>();
        game.EventContext = std::make_shared<SES::EventContext>();
        game.Link();
        Run().Act = 1;
        Run().FateLevel = 1;
        // The gain of 100 maximum hp also fills current hp to 100; taking 50 then leaves the run
        // at 50 of 100, with room to heal as well as to lose.
        Run().GainGoods(GD::Goods::MakeValue(GD::Value::TableId::MaxHp, 100));
        Run().GainGoods(GD::Goods::MakeValue(GD::Value::TableId::Hp, -50));
        Run().GainGoods(*GD::GoodsConverter::TryParse("K:1030001"));
        Event().Current = GD::StageEventAlias(GD::StageEvent::Table()->TryGet(kEventId));

        screen = &platform::ui::Node::Create("Screen");
        services.PlaySfx = [this](const std::string& sfx) { journal.push_back("sfx " + sfx); };
        services.PlayBgm = [this](const std::string& bgm) {
            journal.push_back("bgm " + bgm);
            music = bgm;
        };
        // Answers with the last track asked for, or BGM_Mine before the first, so code that
        // remembers and restores the music can be followed in the journal.
        services.CurrentBgm = [this] { return music; };
        services.Analytics = [this](SES::ScriptAnalyticsEvent event, int32_t value) {
            journal.push_back("analytics " + std::to_string(static_cast<int>(event)) + " " + std::to_string(value));
        };
        services.NotifyFlag = [this](int32_t id, int32_t count) {
            journal.push_back("flag " + std::to_string(id) + " " + std::to_string(count));
        };
        services.HasIllust = [](const std::string& container, const std::string& sprite) {
            return container == "StageEvent" && sprite == "mine_gate";
        };
        // The flag is read at each call, so a test can change the pace while a script is playing.
        services.NormalPace = [this] { return normalPace; };
        services.RunFight = [this](std::shared_ptr<BattleContext> battle) { return Fight(std::move(battle)); };
        services.SelectReward = [this](std::shared_ptr<const GD::Reward> reward, Vrel::Game::AdventureContext&,
                                       SES::EventContext&) { return Select(std::move(reward)); };
        player = &SES::ScriptPlayer::Build(*screen, services);
    }
    void TearDown() override {
        SES::NlsScript::Reset();
        GD::GameRule::SetData(nullptr);
    }

    Vrel::Game::AdventureContext& Run() { return *game.AdventureContext; }
    SES::EventContext& Event() { return *game.EventContext; }

    // The scripted fight: records the fighter's hp at the start and ends as `fights` says, one per fight.
    struct ScriptedFight {
        int32_t Hp = 0;
        bool Retreated = false;
        std::vector<SES::FoughtSkill> Skills;
    };
    platform::Task<SES::FightOutcome> Fight(std::shared_ptr<BattleContext> battle) {
        // The fighter's hp and the run's hp are recorded separately, since the two need not agree
        // while a battle is on. Both are taken before the wait, at the start of the fight.
        startHps.push_back(battle->Player->GetHp());
        hpDuringFight.push_back(Run().GetHp());
        // Waiting a frame makes the player really suspend on the fight, instead of getting its
        // result within the same call.
        co_await platform::NextFrame();
        // at() throws if the script starts more fights than the test listed, so a surplus fight
        // cannot pass unnoticed.
        const ScriptedFight fight = fights.at(fightIndex++);
        SES::FightOutcome outcome;
        outcome.Hp = fight.Hp;
        outcome.Retreated = fight.Retreated;
        outcome.Skills = fight.Skills;
        co_return outcome;
    }
    platform::Task<std::optional<Vrel::Game::RewardGoods>> Select(std::shared_ptr<const GD::Reward> reward) {
        journal.push_back("select " + std::to_string(reward->Id));
        co_await platform::NextFrame();
        // Read after the wait, so a test may still set it while the selection is open. Left alone,
        // it is empty and stands for no reward chosen.
        co_return selection;
    }

    // Reloads the script, waits for its loads and starts playing it.
    void Start(const std::string& json, GD::StageEventType type = GD::StageEventType::Main) {
        // The script and the load handle are stored in members because the play goes on over later
        // frames, long after this call has returned.
        script = SES::StageEventScriptReader::Read(json);
        loads = player->Reload(type, script.Contents, state, Event());
        playing = player->Play();
    }
    // Steps until the play ends (pressing nothing); whether it ended.
    bool PlayToEnd(int maxFrames = 2000) {
        // The frame limit turns a script that waits for input into a false result instead of an
        // endless loop.
        return ui.StepUntil([this] { return playing.IsDone(); }, maxFrames);
    }
    platform::ui::Node* Stage() const { return &player->Stage(); }
    platform::ui::Node* StageChild(const std::string& path) const { return Stage()->Find(path); }
    std::string StagePath(const std::string& path) const { return Stage()->Path() + "/" + path; }
    std::string TextOf(const std::string& path) const { return ui.ReadFullText(StagePath(path)).value_or("<none>"); }

    // Before the scene: the typing clicks' sources go first.
    platform::AudioSink sink;
    platform::AudioSink::Scope sinkScope{sink};
    DesignTables tables;
    platform::ui::HeadlessDriver ui;
    std::string texts =
        R"({"10100001": {"1": "이끼 낀 석문이 있다.", "2": "싸운다", "3": "돌아간다", "4": "결과", "5": "{Record}"}})";
    Vrel::Game::GameContext game;
    Vrel::Game::StateCondition state{game};
    platform::ui::Node* screen = nullptr;
    SES::ScriptServices services;
    SES::ScriptPlayer* player = nullptr;
    SES::StageEventScript script;
    AsyncGroupHandle loads;
    platform::Task<void> playing;
    std::vector<ScriptedFight> fights;
    size_t fightIndex = 0;
    std::vector<int32_t> startHps;
    std::vector<int32_t> hpDuringFight;
    std::optional<Vrel::Game::RewardGoods> selection;
    std::vector<std::string> journal;
    std::string music = "BGM_Mine";
    bool normalPace = true;
};

}  // namespace qel::testing
