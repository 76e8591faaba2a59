/*
 * Plays one hand-made event through ScriptPlayer, with design rows, texts and a script taken from
 * literals. BuildEventDemo first fills the tables and the game rule, then installs the text
 * loader, links the contexts, reads the script and last starts the task that plays it. The
 * EventDemo component on the page node owns the contexts, the condition state and the script,
 * which the player works on while the event runs, so they have to live as long as that task.
 */
#include "adventure/script_player/event_demo.h"

#include <any>
#include <memory>

#include "adventure/game_context.h"
#include "adventure/script_player/script_player.h"
#include "adventure/stage_event_system/nls_script.h"
#include "adventure/state_condition.h"
#include "data/game_rule.h"
#include "data/localization_info.h"
#include "data/monster.h"
#include "data/reward.h"
#include "data/skill.h"
#include "data/stage_event.h"
#include "data/table_type.h"
#include "data/value.h"
#include "platform/task/awaitables.h"
#include "platform/task/task_owner.h"
#include "platform/ui/component.h"
#include "platform/ui/template_builder.h"

namespace qel::Vrel::Game::Data::StageEventSystem {

namespace {

namespace GD = GameCommon::Data;

// Ties the demo's parts together: the texts are keyed by this id, the StageEvent row carries it,
// and the script's NlsOrder numbers are looked up under it.
constexpr int32_t kEventId = 10190001;

constexpr const char* kScript = R"({"Contents": [
    {"Image": "StageEvent/forest_gate"},
    {"Text": "", "NlsOrder": 1},
    {"Choice": [
        {"NlsOrder": 2, "Conditions": [{">=": {"Gold": 30}}], "Details": [{"Text": "", "NlsOrder": 5}]},
        {"NlsOrder": 3, "Details": [{"Do": {"Fight": "Monster:2019001:늙은 문지기"}}, {"Text": "", "NlsOrder": 6}]},
        {"NlsOrder": 4, "Conditions": [{"Spend": {"Hp": 5}}], "Details": [{"Text": "", "NlsOrder": 7}]}]}]})";

constexpr const char* kTexts = R"({"10190001": {
    "1": "이끼 낀 석문 앞에 늙은 문지기가 서 있다. 그는 지팡이로 땅을 두드리며 통행료를 요구한다.",
    "2": "통행료를 낸다", "3": "문지기와 싸운다", "4": "돌아서 숲으로 간다",
    "5": "문지기는 동전을 세어 보고 길을 비켜 준다.", "6": "문지기가 쓰러지자 석문이 천천히 열린다.",
    "7": "가시덤불을 헤치고 돌아간다."}})";

template <class T>
void LoadRows(const char* json) {
    const TableType& type = TableType::Of<T>();
    auto table = type.NewTable();
    type.LoadTableFromData(*table, std::any(std::string(json)), /*delayedLoad=*/false);
    type.StoreTable(table);
}

// The battle is taken by value, so the coroutine keeps the context alive through the wait. A
// fighter who enters with 84 hp comes out with 72.
platform::Task<FightOutcome> StandInFight(std::shared_ptr<BattleContext> battle) {
    co_await platform::RealSeconds(1);
    FightOutcome outcome;
    outcome.Hp = battle->Player->GetHp() - 12;
    co_return outcome;
}

// Keeps the run alive while its event plays.
class EventDemo final : public platform::ui::Component {
  public:
    // Declared before State, which is built over it, and so destroyed after it.
    GameContext Game;
    std::unique_ptr<StateCondition> State;
    StageEventScript Script;
    // Stops the play before the members go: PlayEvent holds a bare pointer to this component and
    // reads Script, State and Game through it.
    ~EventDemo() override { StopAllTasks(); }
};

platform::Task<void> PlayEvent(EventDemo* demo, ScriptPlayer* player) {
    // The language comes before Reload, because text actors ask NlsScript for their string while
    // they load, not when they play.
    co_await NlsScript::SetLanguage(LanguageCode::Korean, /*force=*/true);
    AsyncGroupHandle loads =
        player->Reload(GD::StageEventType::Main, demo->Script.Contents, *demo->State, *demo->Game.EventContext);
    // Play starts only after the handles gathered by the load have been waited for.
    co_await loads.Wait();
    co_await player->Play();
}

}  // namespace

platform::ui::Node& BuildEventDemo(platform::ui::Scene& scene) {
    platform::ui::Scene::Scope current(scene);
    LoadRows<GD::Value>(R"([{"Id": 1010003, "Name": "골드"}, {"Id": 1010101, "Name": "공격력"},
        {"Id": 1010105, "Name": "체력"}, {"Id": 1010106, "Name": "최대 체력"}])");
    // The rows refer to one another by id, so they are loaded from the bottom up: this reward
    // names value 1010101, and the monster after it names both a gold value and this reward.
    LoadRows<GD::Reward>(R"([{"Id": 2029001, "Name": "문지기의 지팡이", "Title": "전리품", "PickCount": 1,
        "Rewards": [["V:1010101:1", 1]]}])");
    LoadRows<GD::Monster>(R"([{"Id": 2019001, "Name": "늙은 문지기", "Attack": 5, "Hp": 20,
        "RewardGold": "V:1010003:15", "Reward": "Reward:2029001:문지기의 지팡이"}])");
    LoadRows<GD::StageEvent>(R"([{"Id": 10190001, "Name": "석문", "Type": "Main"}])");
    LoadRows<GD::LocalizationInfo>(R"([{"Id": 830023, "Language": "Korean", "KeyCode": "ko"}])");
    GD::GameRule rule;
    rule.Load(std::any(std::string(R"({"Combat": {"TurnDuration": 1.2, "FastTurnDuration": 0.4},
        "Stats": {"AttackLimit": 99, "DefenseLimit": 99, "MaxHpLimit": 200, "CritLimit": 50, "DodgeLimit": 50}})")));
    // Answers for the Korean asset alone; any other name yields no text.
    NlsScript::SetTextLoader([](std::string name) -> platform::Task<std::optional<std::string>> {
        std::optional<std::string> text;
        if (name == NlsScript::AssetName(LanguageCode::Korean)) text = kTexts;
        co_return text;
    });

    platform::ui::TemplateBuilder page(platform::ui::Node::Create("Event"));
    page.AsPanel();
    auto& demo = page.Add<EventDemo>();
    demo.Game.AdventureContext = std::make_shared<AdventureContext>();
    demo.Game.StageContext = std::make_shared<StageContext>();
    demo.Game.EventContext = std::make_shared<EventContext>();
    // Link needs the three contexts in place, and the condition state is then built over the
    // linked game.
    demo.Game.Link();
    demo.State = std::make_unique<StateCondition>(demo.Game);
    AdventureContext& run = *demo.Game.AdventureContext;
    run.Act = 1;
    run.GainGoods(GD::Goods::MakeValue(GD::Value::TableId::MaxHp, 120));
    // Counts are signed: a negative gain takes away, which is also how the prices of a choice are
    // paid.
    run.GainGoods(GD::Goods::MakeValue(GD::Value::TableId::Hp, -36));
    run.GainGoods(GD::Goods::MakeValue(GD::Value::TableId::Gold, 20));
    // CurrentEventId reads this alias; without it the id would be 0 and the texts would be looked
    // up under the wrong event.
    demo.Game.EventContext->Current = GD::StageEventAlias(GD::StageEvent::Table()->TryGet(kEventId));
    demo.Script = *ScriptPlayer::TryReadScript(kScript, kEventId);

    ScriptServices services;
    // Accepts every picture. With no HasIllust at all, ImageScriptActor would treat the picture as
    // missing.
    services.HasIllust = [](const std::string&, const std::string&) { return true; };
    services.RunFight = [](std::shared_ptr<BattleContext> battle) { return StandInFight(std::move(battle)); };
    ScriptPlayer& player = ScriptPlayer::Build(page.GetNode(), std::move(services));
    // The task belongs to demo, so destroying the page node ends the play through the destructor
    // above.
    platform::StartTask(demo, PlayEvent(&demo, &player));
    return page.GetNode();
}

}  // namespace qel::Vrel::Game::Data::StageEventSystem
