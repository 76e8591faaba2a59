/*
 * Lets a stage event show the same reward offers after a save is loaded, and carries the outcome
 * of a fight back into the run. Offers are stored by index in RewardContextMap;
 * RestoreAfterDeserialization copies them into a queue, which DequeueRewardContext empties before
 * it hands out a new index. The extension functions reach the run through StageContext and do
 * nothing, or give 0, when a link of that chain is null.
 */
#include "adventure/stage_event_system/event_context.h"

#include <algorithm>

#include "adventure/adventure_context.h"
#include "adventure/checked_amount.h"
#include "adventure/stage_context.h"
#include "data/value.h"

namespace qel::Vrel::Game::Data::StageEventSystem {

std::pair<int32_t, std::optional<std::string>> EventContext::DequeueRewardContext() {
    if (RestoredRewardContextList && !RestoredRewardContextList->empty()) {
        auto entry = std::move(RestoredRewardContextList->front());
        RestoredRewardContextList->pop_front();
        return {entry.first, std::move(entry.second)};
    }
    // Restored offers also stay in the map, so its count is the next index: with offers 0 and 1
    // saved, successive calls give 0, 1, then 2. Nothing is stored here; SetRewardContext has to
    // follow before the index moves on.
    return {RewardContextMap ? RewardContextMap->Count() : 0, std::nullopt};
}

void EventContext::SetRewardContext(int32_t index, std::string context) {
    if (!RewardContextMap) RewardContextMap.emplace();
    RewardContextMap->Set(index, std::move(context));
}

void EventContext::RestoreAfterDeserialization() {
    if (StageContext != nullptr) {
        if (!StageContext->Next) StageContext->Next.emplace();
        if (!StageContext->Boss) StageContext->Boss.emplace();
    }
    if (!RewardContextMap) RewardContextMap.emplace();
    std::vector<std::pair<int32_t, std::string>> entries;
    for (const auto& [index, text] : *RewardContextMap) entries.emplace_back(index, text);
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    RestoredRewardContextList.emplace(entries.begin(), entries.end());
}

int32_t EventContextExtension::GetHp(const EventContext& context) {
    if (context.StageContext == nullptr || context.StageContext->AdventureContext == nullptr) return 0;
    return context.StageContext->AdventureContext->GetHp();
}

void EventContextExtension::ApplyChanges(EventContext& context, int32_t fighterHp, std::span<const FoughtSkill> skills) {
    if (context.StageContext == nullptr || context.StageContext->AdventureContext == nullptr) return;
    Vrel::Game::AdventureContext& run = *context.StageContext->AdventureContext;
    // Widened before subtracting, because the difference of two int32 values may not fit in one. A
    // run at 30 hp and a fighter at 12 give a change of -18.
    const int64_t change = static_cast<int64_t>(fighterHp) - run.GetHp();
    const auto count = static_cast<int32_t>(
        std::clamp<int64_t>(change, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    run.GainGoods(GameCommon::Data::Goods::MakeValue(GameCommon::Data::Value::TableId::Hp, count));
    for (const auto& skill : skills) {
        // A fought skill that the run does not hold is skipped, not added.
        if (auto* held = run.Skills.Find(skill.SkillId)) held->Amount = skill.Amount;
    }
}

}  // namespace qel::Vrel::Game::Data::StageEventSystem
