/*
 * Plays one "do" step of an event script. Load picks the kind from the element's dynamic type;
 * Play runs the matching process method, shows the price and gain lines, and sets Result from the
 * hp and a retreat. A fight builds a battle from the run and the monster, brings its outcome back
 * into the run, and after a win continues into the same reward path that reward steps use. Gains
 * collect in _displayList until the text is built. Values holds the run's values as they were when
 * the battle was built, and the stat getters read it because the actor itself is the player's stat
 * source.
 */
#include "adventure/script_player/do_script_actor.h"

#include "adventure/reward_extensions.h"
#include "adventure/stage_context.h"
#include "base/format.h"
#include "battle/battle_controller_run.h"
#include "battle/monster_extensions.h"
#include "battle/trained_stats.h"
#include "core/log_manager.h"
#include "core/nls.h"
#include "data/eid_maker.h"
#include "data/fate_level.h"
#include "data/game_rule.h"
#include "data/skill.h"
#include "data/skill_extensions.h"
#include "data/value.h"
#include "platform/task/awaitables.h"

namespace qel::Vrel::Game::Data::StageEventSystem {

namespace {

namespace GameData = qel::GameCommon::Data;
using GameData::Value;

const std::shared_ptr<ILog>& Logger() {
    static const auto logger = LogManager::GetLogger("DoScriptActor");
    return logger;
}

// Gives empty texts for a run without a Display, so the player's Init can take a reference either
// way.
class NamelessDisplay final : public GameData::IDisplay {
  public:
    std::string GetName() const override { return {}; }
    std::string GetImage() const override { return {}; }
    std::string GetDescription() const override { return {}; }
};

// Turns whole hundredths into a fraction: 35 gives 0.35 and 250 gives 2.5. The cast comes before
// the division, since 35 / 100 in integers would be 0.
float ToRate(int32_t amount) {
    return static_cast<float>(amount) / 100.0f;
}

}  // namespace

void DoScriptActor::Load(ScriptBuilder&, const std::shared_ptr<IScriptElement>& element, EventContext& context) {
    _element = std::dynamic_pointer_cast<DoElement>(element);
    if (!_element) return;
    _context = &context;
    _retreated = false;
    _displayList.clear();
    PlayFinished = true;
    const IDoableElement* what = _element->Do.get();
    if (what == nullptr) {
        _kind = Kind::None;
    } else if (dynamic_cast<const Fight*>(what) != nullptr) {
        _kind = Kind::Fight;
    } else if (dynamic_cast<const GainReward*>(what) != nullptr) {
        _kind = Kind::Reward;
    } else if (dynamic_cast<const GainFateReward*>(what) != nullptr) {
        _kind = Kind::FateReward;
    } else if (dynamic_cast<const GainBenefit*>(what) != nullptr) {
        _kind = Kind::Benefit;
    } else if (dynamic_cast<const GainFlag*>(what) != nullptr) {
        _kind = Kind::Flag;
        // A flag has nothing to show the player: Play turns the node off and writes no text.
        _isInvisible = true;
    }
}

// Null when the event has no stage or the stage no run. The process methods test this before they
// touch the run.
AdventureContext* DoScriptActor::Run() const {
    if (_context == nullptr || _context->StageContext == nullptr) return nullptr;
    return _context->StageContext->AdventureContext;
}

platform::Task<void> DoScriptActor::ProcessDo() {
    switch (_kind) {
        case Kind::Fight:
            co_await ProcessFight();
            break;
        case Kind::Reward: {
            co_await platform::NextFrame();
            // The unchecked cast relies on Load having set _kind from a dynamic_cast of this same
            // element.
            const auto& alias = static_cast<const GainReward&>(*_element->Do).Reward;
            std::shared_ptr<const GameData::Reward> reward = alias ? alias->Value : nullptr;
            co_await ProcessGainReward(reward);
            break;
        }
        case Kind::FateReward:
            co_await ProcessFateReward();
            break;
        case Kind::Benefit:
            co_await ProcessBenefit();
            break;
        case Kind::Flag:
            co_await ProcessFlag();
            break;
        case Kind::None:
            co_await platform::NextFrame();
            break;
    }
}

// An ordinary exception is logged and the step still shows what it gathered and sets Result, so
// the script can go on. A cancellation is rethrown and skips all of that.
platform::Task<void> DoScriptActor::Play() {
    try {
        co_await ProcessDo();
    } catch (const platform::TaskCancelledError&) {
        throw;
    } catch (const std::exception& error) {
        Logger()->Error("The step failed.", error);
    }
    if (Services().HpChanged) Services().HpChanged();
    if (_isInvisible) {
        GetNode().SetActive(false);
    } else {
        if (auto* writer = _typeWriter.Get()) {
            writer->SetTextHidden(BuildResultString());
            writer->Start(Services().IsNormalPace() ? 2.0 : 50.0);
        } else if (auto* text = _text.Get()) {
            text->SetText(BuildResultString());
        }
        Show(true);
    }
    // Read after the step, so it includes a fight's damage. No hp outranks a retreat: retreating
    // with 0 hp gives WillBeOver, with 5 hp Retreat. A missing context counts as 0 hp.
    const int32_t hp = _context != nullptr ? EventContextExtension::GetHp(*_context) : 0;
    Result = hp <= 0 ? PlayResult::WillBeOver : _retreated ? PlayResult::Retreat : PlayResult::Continue;
}

// Dereferences the stage, the run and the monster unchecked; ProcessFight has tested them before
// either of its paths gets here.
std::shared_ptr<BattleContext> DoScriptActor::BuildBattleContext(EventContext& eventContext,
                                                                 const std::shared_ptr<GameData::Monster>& monster) {
    AdventureContext& run = *eventContext.StageContext->AdventureContext;
    const auto rule = GameData::GameRule::Data();
    const float turnDuration = Services().IsNormalPace() ? rule->Combat.TurnDuration : rule->Combat.FastTurnDuration;
    std::shared_ptr<const GameData::Reward> randomReward = monster->Reward ? monster->Reward->Value : nullptr;
    auto check = run.CheckFreePass;
    BattleContext::CheckFreePassCallback checkFreePass;
    // The callback stays empty when the run has no check, so the battle can tell that there is
    // none. The wrapper holds its own copy of the run's function.
    if (check) {
        checkFreePass = [check](const std::function<void(bool)>& onResult) { check(onResult); };
    }
    auto battleRun = std::make_shared<EventBattleRun>(eventContext);
    auto battle = std::make_shared<BattleContext>(battleRun, monster, turnDuration, monster->RewardGold, randomReward,
                                                  std::move(checkFreePass));
    battle->Run = battleRun;

    OrderedDictionary<int32_t, GameCommon::Model::UserSkill> skills;
    for (const auto& [id, skill] : run.Skills) skills.Set(id, skill);
    OrderedDictionary<int32_t, GameCommon::Model::UserEmblem> emblems;
    for (const auto& [id, emblem] : run.Emblems) emblems.Set(id, emblem);
    // Fate emblems only fill ids that are still free: if both lists hold emblem 7, the run's own
    // entry with its level is used.
    for (const auto& [id, emblem] : run.FateEmblems)
        if (!emblems.ContainsKey(id)) emblems.Set(id, emblem);
    // The run has paid the decision's prices when its action played, before this fight began: its
    // values are the fighter's as they are now.
    Values.Clear();
    for (const auto& [id, value] : run.Values) Values.Set(id, value);
    NamelessDisplay nameless;
    const GameData::IDisplay& display = run.Display ? *run.Display : static_cast<const GameData::IDisplay&>(nameless);
    battle->Player->Init(*this, display, emblems, skills);

    // The same two maps are refilled for the monster, so this must stay after the player's Init.
    skills.Clear();
    emblems.Clear();
    for (const auto& entry : monster->Skill) {
        if (!entry) continue;
        const auto row = GameData::Skill::Table()->TryGet(entry->Item);
        if (!row) continue;
        // A skill listed more than once becomes one entry: the first sets the grade and the
        // amount, and each later one adds what CountWithGrade gives for the grade already held.
        // Empty entries and ids without a table row add nothing.
        if (auto* held = skills.Find(entry->Item)) {
            held->Amount += GameData::SkillExtensions::CountWithGrade(*row, held->Grade).first;
        } else {
            GameCommon::Model::UserSkill added;
            added.Grade = static_cast<int32_t>(row->Grade);
            added.Amount = row->Count;
            skills.Set(entry->Item, added);
        }
    }
    if (monster->Emblem) {
        GameCommon::Model::UserEmblem emblem;
        // The emblem's Count is taken as its level, so a Count of 3 gives a level 3 emblem.
        emblem.Level = monster->Emblem->Count;
        emblems.Set(monster->Emblem->Id, emblem);
    }
    const TrainedStats stats = MonsterExtensions::GetStatsWithDifficulty(*monster, eventContext.DifficultySpec.get());
    battle->Monster->Init(stats, *monster, emblems, skills);
    // Takes the monster's list as stored, including the entries that the loop above skipped or
    // merged.
    battle->Monster->SetProbSkills(monster->Skill);
    return battle;
}

// Runs the fight in one of two ways. With RunFightRoad set, the road calls back to build the
// battle and to apply its result; otherwise RunFight gets a finished battle and the outcome is
// applied here. Both then share the hp, retreat and reward handling.
platform::Task<void> DoScriptActor::ProcessFight() {
    const auto& alias = static_cast<const Fight&>(*_element->Do).Against;
    std::shared_ptr<GameData::Monster> monster = alias ? alias->Value : nullptr;
    const ScriptServices& services = Services();
    if (!monster || Run() == nullptr) {
        Logger()->Warn("A fight without a monster or a run is skipped.");
        co_await platform::NextFrame();
        co_return;
    }
    const bool road = static_cast<bool>(services.RunFightRoad);
    // Remembered before the monster's own music starts, so that it can be put back after the
    // fight.
    const std::string music = services.CurrentBgm ? services.CurrentBgm() : std::string();
    if (!road && services.PlaySfx) services.PlaySfx("SFX_StartBattle");
    if (!monster->Bgm.empty() && services.PlayBgm) services.PlayBgm(monster->Bgm);
    co_await platform::NextFrame();

    // Built when the fight starts, from the run as it is then.
    std::shared_ptr<BattleContext> battle;
    // Stays 0 on the road until apply runs, so a battle that was built but never applied takes the
    // defeat branch.
    int32_t hp = 0;
    if (road) {
        // Both callbacks refer to locals of this coroutine, so they are valid only until it ends.
        // Each build replaces battle, and the rewards below come from the last one built.
        const std::function<std::shared_ptr<BattleContext>()> build = [this, &battle, &monster] {
            battle = BuildBattleContext(*_context, monster);
            return battle;
        };
        const std::function<void(const BattleContext&)> apply = [this, &hp](const BattleContext& fought) {
            ApplyBattleChanges(*_context, fought);
            hp = fought.Player->GetHp();
        };
        const BattleOutcome outcome = co_await services.RunFightRoad(build, apply);
        _retreated = outcome == BattleOutcome::Retreat;
        if (!battle) co_return;
    } else {
        battle = BuildBattleContext(*_context, monster);
        FightOutcome outcome;
        if (services.RunFight) {
            outcome = co_await services.RunFight(battle);
        } else {
            Logger()->Error("No battle screen: the fight is skipped.");
            // Keeps the run's present hp, so that a skipped fight is not taken for a defeat.
            outcome.Hp = Run()->GetHp();
        }
        _retreated = outcome.Retreated;
        hp = outcome.Hp;
        EventContextExtension::ApplyChanges(*_context, outcome.Hp, outcome.Skills);
    }
    if (services.HpChanged) services.HpChanged();
    if (!music.empty() && services.PlayBgm) services.PlayBgm(music);

    // Road fights send no analytics from here, just as they play none of the sounds.
    const auto send = [&services, &monster, road](ScriptAnalyticsEvent event) {
        if (!road && services.Analytics) services.Analytics(event, monster->Id);
    };
    // Tested before the retreat, in the same order as in Play: an outcome with 0 hp is a defeat
    // even if it is also marked as retreated. Neither branch reaches the rewards.
    if (hp <= 0) {
        send(ScriptAnalyticsEvent::BattleDefeated);
        if (!road && services.PlaySfx) services.PlaySfx("SFX_GameOver");
        co_return;
    }
    if (!road && services.PlaySfx) services.PlaySfx("SFX_EndBattle");
    if (_retreated) {
        send(ScriptAnalyticsEvent::BattleRetreat);
        co_return;
    }
    send(ScriptAnalyticsEvent::BattleWin);
    // Gold is granted directly and gets no line in the step's text; only the random reward can add
    // one.
    if (battle->RewardGold) Run()->GainGoods(*battle->RewardGold);
    co_await ProcessGainReward(battle->RandomReward);
}

// Above a PickCount of 1 the player selects from the offer and takes one result; otherwise the
// first drawn goods are granted at once. So 3 asks, 1 grants directly, and 0 draws nothing. The
// reward is held by value so that it stays alive while the selection waits.
platform::Task<void> DoScriptActor::ProcessGainReward(std::shared_ptr<const GameData::Reward> reward) {
    AdventureContext* run = Run();
    if (!reward || run == nullptr) co_return;
    if (reward->PickCount > 1) {
        if (!Services().SelectReward) {
            Logger()->Error("No reward selection: the reward is not granted.");
            co_return;
        }
        std::optional<RewardGoods> taken = co_await Services().SelectReward(reward, *run, *_context);
        // A closed selection, or goods without a type, grants nothing and adds no line.
        if (!taken || !taken->Goods.Type) co_return;
        run->GainReward(*taken);
        _displayList.push_back({taken->Goods.Display(), {}});
        co_return;
    }
    // Nothing was shown before, so nothing is excluded; the run itself is the filter that decides
    // which goods are eligible.
    const std::vector<GameData::Goods> picked = RewardExtensions::Pick(*reward, nullptr, *run);
    if (picked.empty()) co_return;
    run->GainReward(RewardGoods{reward->IsFate(), picked.front()});
    _displayList.push_back({picked.front().Display(), {}});
}

platform::Task<void> DoScriptActor::ProcessFateReward() {
    co_await platform::NextFrame();
    AdventureContext* run = Run();
    if (run == nullptr) co_return;
    const int32_t phase = static_cast<const GainFateReward&>(*_element->Do).RewardPhase;
    // The row depends on both the run's fate level and the step's phase, so one script step can
    // reward runs differently. A missing row or reward becomes null, which ProcessGainReward
    // ignores.
    const int32_t id = GameData::EidMaker::FateLevel(run->FateLevel, phase);
    const auto row = GameData::FateLevel::Table()->TryGet(id);
    std::shared_ptr<const GameData::Reward> reward = row && row->Reward ? row->Reward->Value : nullptr;
    co_await ProcessGainReward(reward);
}

platform::Task<void> DoScriptActor::ProcessBenefit() {
    co_await platform::NextFrame();
    AdventureContext* run = Run();
    // Decided anew for each benefit step: with no benefits to grant, the node is hidden and no
    // empty text appears.
    _isInvisible = run == nullptr || run->BenefitGoods.empty();
    if (run == nullptr) co_return;
    for (const auto& [difficulty, goods] : run->BenefitGoods) {
        if (!goods) continue;
        run->GainGoods(*goods);
        // The text is made later, each time BuildResultString runs, so the closure keeps its own
        // copy of the goods and a share of the difficulty. This also lets it follow a language
        // change.
        const GameData::Goods shown = *goods;
        auto spec = difficulty;
        _displayList.push_back({goods->Display(), [shown, spec]() -> std::optional<std::string> {
                                    return MakeBenefitText(shown, spec.get());
                                }});
    }
}

platform::Task<void> DoScriptActor::ProcessFlag() {
    const auto& flag = static_cast<const GainFlag&>(*_element->Do).Flag;
    AdventureContext* run = Run();
    if (!flag || run == nullptr) co_return;
    Logger()->TraceFormat("ProcessFlag: {0}", flag->ToString());
    // The notice goes out a frame before the run gains the flag, so a handler cannot count on
    // finding it there yet.
    if (Services().NotifyFlag) Services().NotifyFlag(flag->Id, flag->Count);
    co_await platform::NextFrame();
    run->GainGoods(*flag);
}

std::string DoScriptActor::MakeBenefitText(const Goods& goods,
                                           const PellanSupport::GameCommon::Data::Difficulty* difficulty) {
    return Nls::TryFormat(" {0} (외전 시나리오 {1} 클리어 특전)", goods.NumericString(),
                          difficulty != nullptr ? difficulty->Name : std::string());
}

// Builds the text from the stored lists on each call and changes nothing, so it can be repeated
// after a language change. Prices come before gains, and each entry ends its own line.
std::string DoScriptActor::BuildResultString() const {
    std::string text;
    if (_priceList) {
        for (const auto& price : *_priceList) {
            const auto display = price.Display();
            text += Format("<color=red>\u3000- {0} {1}</color>", display ? display->GetName() : std::string(),
                           -static_cast<int64_t>(price.Count));
            text += "\n";
        }
    }
    for (const auto& entry : _displayList) {
        text += "\u3000+ ";
        if (entry.Display) text += entry.Display->GetName();
        if (entry.Extra) {
            if (std::optional<std::string> extra = entry.Extra()) text += *extra;
        }
        text += "\n";
    }
    return text;
}

void DoScriptActor::OnLanguageChanged() {
    if (auto* writer = _typeWriter.Get()) {
        // The reveal is stopped first, then the rebuilt text is shown whole and does not type out
        // again.
        writer->Stop();
        writer->SetTextShown(BuildResultString());
    }
}

// An id the run did not hold reads as 0, so the stat getters need no check of their own.
int32_t DoScriptActor::ValueOf(int32_t id) const {
    const auto* value = Values.Find(id);
    return value != nullptr ? value->Amount : 0;
}

int32_t DoScriptActor::GetAttack() const {
    return ValueOf(Value::TableId::Attack);
}
int32_t DoScriptActor::GetDefense() const {
    return ValueOf(Value::TableId::Defense);
}
float DoScriptActor::GetCriticalChance() const {
    return ToRate(ValueOf(Value::TableId::CriticalChance));
}
float DoScriptActor::GetCriticalDamage() const {
    return ToRate(ValueOf(Value::TableId::CriticalDamage));
}
int32_t DoScriptActor::GetHp() const {
    return ValueOf(Value::TableId::Hp);
}
int32_t DoScriptActor::GetMaxHp() const {
    return ValueOf(Value::TableId::MaxHp);
}
float DoScriptActor::GetDodgeChance() const {
    return ToRate(ValueOf(Value::TableId::DodgeChance));
}

}  // namespace qel::Vrel::Game::Data::StageEventSystem
