#pragma once

// Operations on skills: the uses a grade gives, and the description with its number placeholders
// filled. A placeholder is "{Key:N}" or "{Key:%}" with an optional ":index" of the effect (the first
// effect when absent or out of range):
//
//   "{Factor:%}"  the effect's factor x 100 and "%"  ("130%")
//   "{Factor:N}"  the factor                          ("3")
//   "{Effect:N}"  the effect's value for the caster against the target, floored; "?" when it needs a
//                 target and there is none (the reward cards)
//
// Other keys stay as written.

#include <cstdint>
#include <string>
#include <utility>

#include "data/grade_type.h"
#include "data/skill.h"

namespace qel {
class ISkillEffectFactor;
}

namespace qel::GameCommon::Data {

class SkillExtensions {
  public:
    SkillExtensions() = delete;

    enum class UnitType : int32_t { Number = 0, Percent = 1 };

    // (uses at that grade, uses restored when the skill is gained again: always 999). Above the skill's
    // own grade (the grade capped at Mythic) each grade adds CountGradeFactor when that is above 0.
    static std::pair<int32_t, int32_t> CountWithGrade(const ISkill& skill, GradeType grade);
    static std::pair<int32_t, int32_t> CountWithGrade(const ISkill& skill, int32_t grade);

    // The skill's text for a skill held at grade; target may be null. A skill without effects keeps
    // its placeholders.
    static std::string GetEffectText(const ISkill& skill, GradeType grade, const ISkillEffectFactor& caster,
                                     const ISkillEffectFactor* target);

    friend constexpr auto EnumMembers(UnitType) {
        return std::to_array<EnumMember<UnitType>>({{UnitType::Number, "Number"}, {UnitType::Percent, "Percent"}});
    }
    friend constexpr std::string_view EnumTypeName(UnitType) { return "UnitType"; }
};

}  // namespace qel::GameCommon::Data
