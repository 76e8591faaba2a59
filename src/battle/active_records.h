#pragma once

// The records a fighter holds: statuses and skills in tracked dictionaries, emblems in a plain one. Each
// is a shared, immutable value; a change stores a new record under the same id, so every change is one
// tracked Add, Modify or Remove.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "data/emblem.h"
#include "data/grade_type.h"
#include "data/skill.h"
#include "data/status_effect.h"

namespace qel {

struct ActiveStatusEffect {
    std::shared_ptr<const GameCommon::Data::StatusEffect> Status;
    int32_t StackCount = 0;
    // Stacks already worn off; the status is held only while StackDown < StackCount.
    int32_t StackDown = 0;
    // Stack-downs the status skips before it starts to wear off.
    int32_t StackDownDelay = 0;

    int32_t CurrentStackCount() const {
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{StackCount} - StackDown, INT32_MIN, INT32_MAX));
    }
};

struct ActiveSkill {
    std::shared_ptr<const GameCommon::Data::Skill> Skill;
    GameCommon::Data::GradeType Grade = GameCommon::Data::GradeType::None;
    // Uses left; meaningless for an unlimited skill.
    int32_t Amount = 0;
    // Turns until usable again; 0 or less is usable.
    int32_t CoolTime = 0;
    int32_t SortOrder = 0;

    ActiveSkill Clone() const { return *this; }
    int32_t Id() const { return Skill ? Skill->Id : 0; }
    bool Unlimited() const { return Skill && Skill->Unlimited(); }
    bool HasUses() const { return Unlimited() || Amount > 0; }
};

struct ActiveEmblem {
    std::shared_ptr<const GameCommon::Data::Emblem> Emblem;
    int32_t Level = 0;
};

using ActiveStatusEffectPtr = std::shared_ptr<const ActiveStatusEffect>;
using ActiveSkillPtr = std::shared_ptr<const ActiveSkill>;

}  // namespace qel
