/*
 * Applies goods to the state of a run and tells which goods may still be offered to it. GainGoods
 * picks a handler by goods type from a table built in the constructor; the handlers change the
 * value, skill, emblem and flag maps, and an item sends its effects back through GainGoods. A
 * changed value then passes the rules in _valueMetaMap, which limit it and, for max hp, carry the
 * gain over to hp. IsEligible reads the same maps without changing them, so the gain methods apply
 * what they are given without asking it.
 */
#include "adventure/adventure_context.h"

#include <algorithm>

#include "adventure/checked_amount.h"
#include "adventure/item_extensions.h"
#include "adventure/number_extensions.h"
#include "core/log_manager.h"
#include "data/emblem.h"
#include "data/game_rule.h"
#include "data/goods_type.h"
#include "data/item.h"
#include "data/skill.h"
#include "data/skill_extensions.h"
#include "data/stage_event_flag.h"
#include "data/user_emblem_sort_order.h"

namespace qel::Vrel::Game {

namespace {

// Gains stop at this grade. IsSkillEligible tests a held grade against it with !=, so a grade
// above it would pass as still upgradable.
constexpr int32_t MaxSkillGrade = 6;

// Above limit becomes limit, then below 0 becomes 0 (a negative limit gives 0).
void Into(GameModel::UserValue& value, int32_t limit) {
    if (value.Amount > limit) value.Amount = limit;
    if (value.Amount < 0) value.Amount = 0;
}

void NotBelowZero(GameModel::UserValue& value) {
    if (value.Amount < 0) value.Amount = 0;
}

// Dereferenced without a check: the game rule must be loaded before a limited value is gained or
// the room for emblems or skills is tested.
const GameData::GameRule& Rule() {
    return *GameData::GameRule::Data();
}

// The key of the entry that sorts last, or none.
std::optional<int32_t> LastBySortOrder(const OrderedDictionary<int32_t, GameModel::UserEmblem>& emblems) {
    std::optional<int32_t> last;
    const GameModel::UserEmblem* lastValue = nullptr;
    for (const auto& [id, emblem] : emblems) {
        // With >= the later of two equal entries wins, so a tie goes to the one met last in the
        // dictionary's order.
        if (lastValue == nullptr || GameModel::UserEmblemSortOrder::Compare(emblem, *lastValue) >= 0) {
            last = id;
            lastValue = &emblem;
        }
    }
    return last;
}

// A level for which the row has no effect gives tier 0.
int32_t TierAt(const GameData::Emblem& row, int32_t level) {
    const auto* effect = row[level];
    return effect != nullptr ? effect->Tier : 0;
}

}  // namespace

// The handlers and some value rules capture this, so a copied map would go on changing the first
// run; the deleted copy operations rule that out.
AdventureContext::AdventureContext() : _logger(LogManager::GetLogger("AdventureContext")) {
    using GameData::GoodsType;
    const auto nothing = [](int32_t, int32_t) {};
    // The keys are addresses of the GoodsType objects, so goods match by identity. Types mapped to
    // nothing are known but leave the run as it is.
    _goodsHandlerMap = {
        {&GoodsType::Value, [this](int32_t id, int32_t count) { GainValue(id, count); }},
        {&GoodsType::StatusEffect, nothing},
        {&GoodsType::Skill, [this](int32_t id, int32_t count) { GainSkill(id, count); }},
        {&GoodsType::SkillRecovery, [this](int32_t id, int32_t count) { GainSkillRecovery(id, count); }},
        {&GoodsType::Emblem, [this](int32_t id, int32_t count) { GainEmblem(id, count); }},
        {&GoodsType::Item, [this](int32_t id, int32_t count) { ApplyItem(id, count); }},
        {&GoodsType::Character, nothing},
        {&GoodsType::StageEventFlag, [this](int32_t id, int32_t count) { GainFlag(id, count); }},
        {&GoodsType::Scenario, nothing},
    };

    using Id = GameData::Value::TableId;
    // Gold has a lower bound only. A price is a negative count: 30 gold and a count of -50 end at
    // 0, not at -20.
    _valueMetaMap.Add(Id::Gold, {NotBelowZero, nullptr});
    // The limit is read each time the limiter runs, not here, so a context can be built before the
    // game rule is loaded.
    _valueMetaMap.Add(Id::Attack, {[](GameModel::UserValue& v) { Into(v, Rule().Stats.AttackLimit); }, nullptr});
    _valueMetaMap.Add(Id::Defense, {[](GameModel::UserValue& v) { Into(v, Rule().Stats.DefenseLimit); }, nullptr});
    _valueMetaMap.Add(Id::CriticalChance, {[](GameModel::UserValue& v) { Into(v, Rule().Stats.CritLimit); }, nullptr});
    _valueMetaMap.Add(Id::CriticalDamage, {NotBelowZero, nullptr});
    _valueMetaMap.Add(Id::Hp, {[this](GameModel::UserValue& v) {
                                   // No upper bound while the run has no max hp yet.
                                   if (const auto* maxHp = Values.Find(Id::MaxHp)) {
                                       Into(v, maxHp->Amount);
                                   } else {
                                       NotBelowZero(v);
                                   }
                               },
                               nullptr});
    // Hp rises by the full count, then its own limiter holds it to the new max hp. A loss passes
    // 0, which adds nothing but still runs that limiter: 100/100 with a count of -30 becomes max
    // 70, then hp 70.
    _valueMetaMap.Add(Id::MaxHp, {[](GameModel::UserValue& v) { Into(v, Rule().Stats.MaxHpLimit); },
                                  [this](int32_t count) { GainValue(Id::Hp, std::max(0, count)); }});
    _valueMetaMap.Add(Id::DodgeChance, {[](GameModel::UserValue& v) { Into(v, Rule().Stats.DodgeLimit); }, nullptr});
}

void AdventureContext::Send(RunAnalyticsEvent event, int32_t id) const {
    if (_analytics) _analytics(event, static_cast<float>(id));
}

void AdventureContext::GainReward(const RewardGoods& reward) {
    if (reward.IsFate) FateGoods.push_back(reward.Goods);
    GainGoods(reward.Goods);
}

// The first entry with the goods' type handles them; a type that is not in the table, null
// included, changes nothing.
void AdventureContext::GainGoods(const GameData::Goods& goods) {
    for (const auto& [type, handler] : _goodsHandlerMap) {
        if (type == goods.Type) {
            handler(goods.Id, goods.Count);
            return;
        }
    }
}

void AdventureContext::GainGoods(const std::vector<GameData::Goods>& goods) {
    for (const auto& one : goods) GainGoods(one);
}

int32_t AdventureContext::AmountOf(int32_t valueId) const {
    const auto* value = Values.Find(valueId);
    return value != nullptr ? value->Amount : 0;
}

// The count may be negative. A value not yet held starts at the count and goes through the same
// limiter as a held one.
void AdventureContext::GainValue(int32_t id, int32_t count) {
    GameModel::UserValue* value = Values.Find(id);
    if (value != nullptr) {
        value->Amount = SaturatingAdd(value->Amount, count);
    } else {
        Values.Add(id, GameModel::UserValue{count});
        // Looked up again so that the limiter works on the stored entry and not on the temporary.
        value = Values.Find(id);
    }
    // A value without rules keeps what it was given.
    const ValueMeta* meta = _valueMetaMap.Find(id);
    if (meta == nullptr) return;
    if (meta->Limiter) meta->Limiter(*value);
    // Comes last for two reasons: the hp limiter reads max hp, which must already be limited, and
    // the nested GainValue may add an entry to Values, so value is not used after it.
    if (meta->DependentUpdater) meta->DependentUpdater(count);
}

void AdventureContext::GainSkill(int32_t id, int32_t count) {
    const auto skill = GameData::Skill::Table()->TryGet(id);
    if (!skill) return;
    using GameData::SkillExtensions;
    // An upgrade replaces the held prerequisite: the new skill takes over its sort position, its
    // grade plus count, and its remaining uses plus the refill. With 1 use left, a refill of 2 and
    // 5 uses at the new grade, it starts with 3. The second test keeps a row that names itself as
    // prerequisite from being added and then removed.
    if (const auto* prerequisite = Skills.Find(skill->Prerequisite); prerequisite != nullptr && skill->Prerequisite != id) {
        // Summed in 64 bits, so a large count cannot overflow before the cap is applied.
        const int32_t grade = std::min<int64_t>(MaxSkillGrade, static_cast<int64_t>(prerequisite->Grade) + count);
        const auto [uses, refill] = SkillExtensions::CountWithGrade(*skill, grade);
        GameModel::UserSkill upgraded{prerequisite->SortOrder, grade,
                                      std::min(uses, SaturatingAdd(prerequisite->Amount, refill))};
        Skills.Add(id, upgraded);
        Skills.Remove(skill->Prerequisite);
        Send(RunAnalyticsEvent::GainSkill, id);
    } else if (auto* held = Skills.Find(id)) {
        held->Grade = std::min<int64_t>(MaxSkillGrade, static_cast<int64_t>(held->Grade) + count);
        const auto [uses, refill] = SkillExtensions::CountWithGrade(*skill, held->Grade);
        held->Amount = std::min(uses, SaturatingAdd(held->Amount, refill));
    } else {
        // A new skill takes its grade and uses from the row; count plays no part here. With three
        // skills held it gets sort order 4.
        Skills.Add(id, GameModel::UserSkill{Skills.Count() + 1,
                                            std::min(MaxSkillGrade, static_cast<int32_t>(skill->Grade)), skill->Count});
        Send(RunAnalyticsEvent::GainSkill, id);
    }
}

void AdventureContext::GainSkillRecovery(int32_t id, int32_t count) {
    // Id 0 stands for every held skill.
    if (id != 0) {
        RecoverSkill(id, count);
        return;
    }
    std::vector<int32_t> ids(Skills.Keys().begin(), Skills.Keys().end());
    for (const int32_t held : ids) RecoverSkill(held, count);
}

void AdventureContext::RecoverSkill(int32_t id, int32_t count) {
    const auto skill = GameData::Skill::Table()->TryGet(id);
    auto* held = Skills.Find(id);
    if (!skill || held == nullptr) return;
    // Only the limit for the held grade matters here; the amount added is count, not the grade's
    // refill. With 1 of 3 uses left, a count of 999 gives 3.
    const auto [uses, refill] = GameData::SkillExtensions::CountWithGrade(*skill, held->Grade);
    held->Amount = std::min(uses, SaturatingAdd(held->Amount, count));
}

void AdventureContext::GainEmblem(int32_t id, int32_t count) {
    const auto row = GameData::Emblem::Table()->TryGet(id);
    if (!row) return;
    // Fate emblems live in their own map, so they take no room from ordinary ones and RemoveEmblem
    // does not reach them.
    auto& container = row->IsFate ? FateEmblems : Emblems;
    GameModel::UserEmblem* held = container.Find(id);
    if (held != nullptr) {
        held->Level = std::min(SaturatingAdd(held->Level, count), row->MaxLevel);
        // The tier depends on the level, so it is read again after each level change.
        held->Tier = TierAt(*row, held->Level);
    } else {
        // The limit on kinds holds for new ordinary emblems only; at the limit the gain is dropped
        // and no event is sent. Levelling a held emblem needs no room.
        if (!row->IsFate && Emblems.Count() >= Rule().Reward.MaxEmblemKind) return;
        // A new emblem starts at the count itself; the level indexer reads levels past MaxLevel as MaxLevel.
        container.Add(id, GameModel::UserEmblem{TierAt(*row, count), count, 0});
        held = container.Find(id);
        Send(RunAnalyticsEvent::GainEmblem, id);
    }
    // The emblem is already stored with its new level and counts itself, so the lowest order is 2:
    // the first emblem to reach level 3 gets 2, and the next one to join it there gets 3.
    int32_t sameLevel = 0;
    for (const auto& emblem : container.Values()) {
        if (emblem.Level == held->Level) ++sameLevel;
    }
    held->LevelUpOrder = 1 + sameLevel;
}

// Id 0 stands for the ordinary emblem that sorts last.
void AdventureContext::RemoveEmblem(int32_t id) {
    if (id == 0) {
        RemoveLatestEmblem();
    } else {
        Emblems.Remove(id);
    }
}

bool AdventureContext::RemoveLatestEmblem() {
    const auto last = LastBySortOrder(Emblems);
    return last && Emblems.Remove(*last);
}

void AdventureContext::ApplyItem(int32_t id, int32_t) {
    const auto item = GameData::Item::Table()->TryGet(id);
    if (!item) return;
    // Replacements go before effects: at the limit of emblem kinds, the removal frees the place
    // that an emblem among the effects needs. Only emblems are removed; goods of other types are
    // just logged.
    for (const auto& goods : item->Replacing) {
        if (!goods) continue;
        const auto display = goods->Display();
        const std::string replaced = display ? display->GetName() : goods->ToString();
        _logger->TraceFormat("{0} is trying to replace {1}", item->Name, replaced);
        if (goods->Type == &GameData::GoodsType::Emblem) RemoveEmblem(goods->Id);
    }
    for (const auto& goods : item->Effects) {
        // Effects take the normal path, with its limits and events, and an effect that is itself
        // an item is applied in turn.
        if (goods) GainGoods(*goods);
    }
}

// Flags have no limiter, so a negative count can take the amount below 0.
void AdventureContext::GainFlag(int32_t id, int32_t count) {
    if (!GameData::StageEventFlag::Table()->ContainsKey(id)) return;
    if (auto* flag = Flags.Find(id)) {
        flag->Amount = SaturatingAdd(flag->Amount, count);
    } else {
        Flags.Add(id, GameModel::UserStageEventFlag{count});
    }
}

void AdventureContext::RestoreAfterDeserialization() {
    if (FateLevel < 1) FateLevel = 1;
    for (auto& [id, emblem] : Emblems) {
        // An emblem whose row no longer exists keeps the tier it has.
        if (const auto row = GameData::Emblem::Table()->TryGet(id)) emblem.Tier = TierAt(*row, emblem.Level);
    }
}

int32_t AdventureContext::GetAttack() const {
    return AmountOf(GameData::Value::TableId::Attack);
}
int32_t AdventureContext::GetDefense() const {
    return AmountOf(GameData::Value::TableId::Defense);
}
float AdventureContext::GetCriticalChance() const {
    return IntExtensions::ToRate(AmountOf(GameData::Value::TableId::CriticalChance));
}
float AdventureContext::GetCriticalDamage() const {
    return IntExtensions::ToRate(AmountOf(GameData::Value::TableId::CriticalDamage));
}
int32_t AdventureContext::GetHp() const {
    return AmountOf(GameData::Value::TableId::Hp);
}
int32_t AdventureContext::GetMaxHp() const {
    return AmountOf(GameData::Value::TableId::MaxHp);
}
float AdventureContext::GetDodgeChance() const {
    return IntExtensions::ToRate(AmountOf(GameData::Value::TableId::DodgeChance));
}

bool AdventureContext::IsEligible(const GameData::Goods& goods) const {
    if (goods.Type == nullptr) return false;
    const GameData::ClassType goodsClass = goods.Class();
    // While Class is still None, goods bound to a named class are refused.
    if (goodsClass != GameData::ClassType::All && goodsClass != Class) return false;
    if (goods.Type == &GameData::GoodsType::Skill) return IsSkillEligible(goods.Id);
    if (goods.Type == &GameData::GoodsType::Item) {
        const auto item = GameData::Item::Table()->TryGet(goods.Id);
        // Tested against the ordinary emblems, the same map that ApplyItem removes from.
        return item && ItemExtensions::CanReplace(*item, Emblems);
    }
    return true;
}

bool AdventureContext::IsSkillEligible(int32_t id) const {
    const auto& table = *GameData::Skill::Table();
    const auto skill = table.TryGet(id);
    if (!skill) return false;
    // A prerequisite that exists as a row must be held, unless the skill itself is: taking the
    // skill removed its prerequisite, and further grades must stay possible.
    if (table.ContainsKey(skill->Prerequisite) && !Skills.ContainsKey(skill->Prerequisite) && !Skills.ContainsKey(id)) {
        return false;
    }
    // An upgrade of the skill is held: its chain of prerequisites passes through the skill. The walk is
    // bounded by the table's size, so a looped chain in bad data cannot hang it.
    for (const int32_t heldId : Skills.Keys()) {
        const auto held = table.TryGet(heldId);
        if (!held || held->Prerequisite == 0) continue;
        // If 3 requires 2 and 2 requires 1, holding 3 rules out both: the walk starts at 2 and
        // then reaches 1.
        int32_t link = held->Prerequisite;
        for (int steps = 0; steps <= table.Count(); ++steps) {
            const auto row = table.TryGet(link);
            if (!row) break;
            if (link == id) return false;
            link = row->Prerequisite;
        }
    }
    // Another grade of a held skill adds no entry, and an upgrade takes its prerequisite's place,
    // so neither needs a free slot.
    const bool room = Skills.Count() < Rule().Reward.MaxSkillKind || Skills.ContainsKey(id) ||
                      Skills.ContainsKey(skill->Prerequisite);
    if (!room) return false;
    if (const auto* held = Skills.Find(id)) return held->Grade != MaxSkillGrade;
    return true;
}

}  // namespace qel::Vrel::Game
