/*
 * Sets up and runs one self-contained battle for the UI demo. OpenBattleDemo claims the Fighting
 * flag, registers the templates and starts RunDemo on a node of the scene. RunDemo gives
 * FightSequence a road that builds the battle, waits for the outcome and passes its text to the
 * callback. The demo rows are loaded into the shared tables before the fighters that use their ids
 * are set up.
 */
#include "battle/view/battle_demo.h"

#include <memory>

#include "battle/view/battle_view.h"
#include "battle/view/fight_sequence.h"
#include "data/skill.h"
#include "data/status_effect.h"
#include "data/table_type.h"
#include "platform/task/task_owner.h"
#include "platform/ui/component.h"
#include "platform/ui/node.h"
#include "platform/ui/object.h"
#include "ui/dialogs/last_chance_dialog.h"
#include "ui/message_box.h"

namespace qel {

namespace {

using GameCommon::Data::Skill;
using GameCommon::Data::StatusEffect;

// The TableId fields in kDemoSkills refer to these ids, so an id changed here must change there
// too, and in the check at the top of BuildDemoBattle.
constexpr const char* kDemoStatuses = R"([
  {"Id": 1020011, "Name": "수호", "StackDownTypes": ["UnderAttack"],
   "Description": {"Type": "Defense", "Value": 2, "ValueCalculateType": "PerStack"}},
  {"Id": 1020040, "Name": "독", "Harmful": true, "StackDownTypes": ["PerTurn"],
   "Description": {"Type": "Damage", "Value": 2, "ValueCalculateType": "PerStack"}}
])";
// BuildDemoBattle hands the first three skills to the knight and the last to the troll, by id.
constexpr const char* kDemoSkills = R"([
  {"Id": 1030001, "Name": "베기", "Grade": "Common", "ConsumeTurn": true,
   "Effects": [{"Type": "Attack", "FactorType": "Attack", "BaseFactor": 1, "Target": "Enemy"}]},
  {"Id": 1030002, "Name": "방패 막기", "Grade": "Common", "ConsumeTurn": true, "Count": 2, "CoolTime": 2,
   "Effects": [{"Type": "StateEffect", "BaseFactor": 3, "TableId": 1020011, "Target": "Ally"}]},
  {"Id": 1030003, "Name": "독 바르기", "Grade": "Common", "ConsumeTurn": true, "Count": 1,
   "Effects": [{"Type": "StateEffect", "BaseFactor": 3, "TableId": 1020040, "Target": "Enemy"}]},
  {"Id": 1039001, "Name": "몽둥이질", "Grade": "Common", "ConsumeTurn": true, "ReadyText": "큰 몽둥이를 치켜든다!",
   "Effects": [{"Type": "Attack", "FactorType": "Attack", "BaseFactor": 1, "Target": "Enemy"}]}
])";

template <class T>
void LoadDemoTable(const char* json) {
    const TableType& type = TableType::Of<T>();
    auto table = type.NewTable();
    type.LoadTableFromData(*table, std::any(std::string(json)), /*delayedLoad=*/false);
    type.StoreTable(table);
}

// One value serves as both the current and the max hp, so a fighter starts at full health.
struct Fighter final : GameCommon::Data::IStats, GameCommon::Data::IDisplay {
    Fighter(std::string name, std::string image, int32_t attack, int32_t defense, int32_t hp)
        : name(std::move(name)), image(std::move(image)), attack(attack), defense(defense), hp(hp) {}
    std::string name, image;
    int32_t attack, defense, hp;
    int32_t GetAttack() const override { return attack; }
    int32_t GetDefense() const override { return defense; }
    float GetCriticalChance() const override { return 0.1f; }
    float GetCriticalDamage() const override { return 1.5f; }
    int32_t GetHp() const override { return hp; }
    int32_t GetMaxHp() const override { return hp; }
    float GetDodgeChance() const override { return 0.05f; }
    std::string GetName() const override { return name; }
    std::string GetImage() const override { return image; }
    std::string GetDescription() const override { return {}; }
};

std::shared_ptr<BattleContext> BuildDemoBattle() {
    // One row stands for both tables: once the poison status is found, a later battle skips the
    // loading. When other data already holds that id, the demo skills are not loaded either.
    if (!StatusEffect::Table()->TryGet(1020040)) {
        LoadDemoTable<StatusEffect>(kDemoStatuses);
        // The rows above name their StackDownTypes, but IsStackDownTypeOf reads StackDownAt, so
        // this has to follow the loading of the statuses.
        StatusEffect::FillStackDownAt();
        LoadDemoTable<Skill>(kDemoSkills);
    }
    auto context =
        std::make_shared<BattleContext>(nullptr, nullptr, /*turnDuration=*/0.5f, std::nullopt, nullptr, nullptr);
    auto run = std::make_shared<BattleRunCounters>();
    run->MaxRetreats = 1;
    context->Run = run;
    const Fighter knight("떠돌이 기사", "knight", 14, 2, 120);
    CombatEntry::UserSkills skills;
    skills.Add(1030001, {1, 1, 0});
    skills.Add(1030002, {2, 1, 2});
    skills.Add(1030003, {3, 1, 1});
    context->Player->Init(knight, knight, {}, skills);
    const Fighter troll("늪지 트롤", "troll", 9, 1, 80);
    CombatEntry::UserSkills trollSkills;
    trollSkills.Add(1039001, {1, 1, 0});
    context->Monster->Init(troll, troll, {}, trollSkills);
    auto club = std::make_shared<GameCommon::Data::ProbInt>();
    club->Item = 1039001;
    club->Weight = club->AdjustedWeight = 1;
    // The troll's list has this single entry, so there is no other skill for its weight to compete
    // with.
    context->Monster->SetProbSkills({club});
    return context;
}

const char* OutcomeText(BattleOutcome outcome) {
    switch (outcome) {
        case BattleOutcome::Win:
            return "전투 결과: 승리";
        case BattleOutcome::Retreat:
            return "전투 결과: 후퇴";
        case BattleOutcome::Defeat:
            break;
    }
    // Defeat and any value outside the enumeration both end here.
    return "전투 결과: 패배";
}

// The battle's task lives on a node of the demo's scene, so it ends with the scene.
class DemoRunner final : public platform::ui::Component {};

platform::TaskOwner& DemoTasks() {
    static platform::ui::WeakRef<DemoRunner> runner;
    // The weak reference reads as null before the first battle and after the scene has destroyed
    // the node. In both cases a new node is made, so the task never gets a dead owner.
    if (runner.Get() == nullptr) runner = &platform::ui::Node::Create("BattleDemo").AddComponent<DemoRunner>();
    return *runner.Get();
}

bool& Fighting() {
    static bool fighting = false;
    return fighting;
}

platform::Task<> RunDemo(std::function<void(const std::string&)> onEnd) {
    // The destructor clears the flag however the coroutine ends: by finishing, by an exception, or
    // by its frame being destroyed along with the scene. Without it a cut-off battle would block
    // the demo for good.
    struct Done {
        ~Done() { Fighting() = false; }
    } done;
    FightRoad road;
    road.BuildContext = [] { return BuildDemoBattle(); };
    const BattleOutcome outcome =
        co_await FightSequence(platform::ui::ObjectTemplate<BattleView>(BattleView::kTemplateAddress), std::move(road));
    // The flag is still set during this call, because done is destroyed only afterwards. A
    // callback that calls OpenBattleDemo directly is therefore ignored.
    if (onEnd) onEnd(OutcomeText(outcome));
}

}  // namespace

void OpenBattleDemo(std::function<void(const std::string& outcome)> onEnd) {
    if (Fighting()) return;
    // Set before the task starts, so a second click is refused even while the first battle is
    // still being prepared.
    Fighting() = true;
    // Both templates are registered ahead of the task, since RunDemo looks up the battle screen by
    // its address and the last-chance prompt gives no revival without its dialog.
    BattleView::RegisterTemplate();
    LastChanceDialog::RegisterTemplate();
    platform::StartTask(DemoTasks(), RunDemo(std::move(onEnd)));
}

}  // namespace qel
