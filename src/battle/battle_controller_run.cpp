/*
 * Lets a battle read and change its run through two interfaces while the state itself stays in the
 * adventure. Nearly every getter and setter goes through Run(), which looks the adventure up again
 * on each call instead of caching it. Without a stage, reads fall back to 0 or None and writes are
 * dropped. ApplyBattleChanges is the closing step, handing HP and skill amounts back to the event.
 */
#include "battle/battle_controller_run.h"

#include <vector>

#include "adventure/adventure_context.h"
#include "adventure/stage_context.h"
#include "data/stage_event.h"

namespace qel {

using Vrel::Game::Data::StageEventSystem::EventContextExtension;
using Vrel::Game::Data::StageEventSystem::FoughtSkill;

Vrel::Game::AdventureContext* EventBattleRun::Run() const {
    return _event.StageContext != nullptr ? _event.StageContext->AdventureContext : nullptr;
}

const Vrel::PellanSupport::GameCommon::Data::IDifficultySpec* EventBattleRun::GetDifficultySpec() const {
    return _event.DifficultySpec.get();
}

bool EventBattleRun::IsBossEvent() const {
    if (!_event.Current || !_event.Current->Value) return false;
    // Type is tested as bits, so an event that combines Boss with other flags still counts as a
    // boss event.
    return (static_cast<int32_t>(_event.Current->Value->Type) &
            static_cast<int32_t>(GameCommon::Data::StageEventType::Boss)) != 0;
}

int32_t EventBattleRun::MaxRetreatCount() const {
    const auto* run = Run();
    return run != nullptr ? run->MaxRetreatCount : 0;
}

int32_t EventBattleRun::RetreatCount() const {
    const auto* run = Run();
    return run != nullptr ? run->RetreatCount : 0;
}

void EventBattleRun::SetRetreatCount(int32_t count) {
    if (auto* run = Run()) run->RetreatCount = count;
}

int32_t EventBattleRun::RevivedCount() const {
    const auto* run = Run();
    return run != nullptr ? run->RevivedCount : 0;
}

void EventBattleRun::SetRevivedCount(int32_t count) {
    if (auto* run = Run()) run->RevivedCount = count;
}

GameCommon::Data::ClassType EventBattleRun::Class() const {
    const auto* run = Run();
    return run != nullptr ? run->Class : GameCommon::Data::ClassType::None;
}

void ApplyBattleChanges(Vrel::Game::Data::StageEventSystem::EventContext& event, const BattleContext& context) {
    std::vector<FoughtSkill> skills;
    for (const auto& [id, skill] : context.Player->ActiveSkills()) skills.push_back({id, skill->Amount});
    EventContextExtension::ApplyChanges(event, context.Player->GetHp(), skills);
}

}  // namespace qel
