/*
 * Works out how many uses a skill has at a grade and fills the number placeholders of its
 * description. GetEffectText walks the pattern's matches, picks the effect each one refers to and
 * lets Replace turn the key into text through SkillEffectCalculator. The grade enters as a level
 * relative to the skill's own grade.
 */
#include "data/skill_extensions.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "base/format.h"
#include "base/parse.h"
#include "base/round.h"
#include "battle/skill_effect_calculator.h"

namespace qel::GameCommon::Data {

namespace {

// "{Key:N}" or "{Key:%}", optionally ":index".
const std::regex& PlaceholderPattern() {
    // "{Effect:N:1}" yields the key "Effect:N" in group 1 and "1" in group 2. The object is static
    // because the regex iterator keeps a pointer to it.
    static const std::regex pattern(R"(\{(\w+?:[N%])(?::(\d+?))?\})");
    return pattern;
}

float FactorOf(const Skill::SkillEffect& effect, int32_t level) {
    return SkillEffectCalculator::ComputeFactor(effect, level);
}

// The text a placeholder key becomes, or none for a key that is not a replacement.
std::optional<std::string> Replace(std::string_view key, const Skill::SkillEffect& effect, int32_t level,
                                   const ISkillEffectFactor& caster, const ISkillEffectFactor* target) {
    // A factor of 0.25 becomes "25%".
    if (key == "Factor:%") return Format("{0:N0}{1}", FactorOf(effect, level) * 100.0f, "%");
    if (key == "Factor:N") return Format("{0:N0}{1}", FactorOf(effect, level), "");
    if (key == "Effect:N") {
        const auto [value, computable] = SkillEffectCalculator(caster).ComputeEffectValue(effect, level, target);
        if (!computable) return std::string("?");
        // Floored before formatting, so 12.9 shows as 12 where N0 alone would round it up to 13.
        return Format("{0:N0}", FloorToInt32(value));
    }
    return std::nullopt;
}

}  // namespace

std::pair<int32_t, int32_t> SkillExtensions::CountWithGrade(const ISkill& skill, int32_t grade) {
    int32_t uses = skill.GetCount();
    if (skill.GetCountGradeFactor() > 0) {
        const int32_t capped = std::min(grade, static_cast<int32_t>(GradeType::Mythic));
        const int32_t own = static_cast<int32_t>(skill.GetGrade());
        if (own < capped) {
            // Count 3 with 2 extra uses per grade, two grades above its own, gives 3 + 2 * 2 = 7.
            // The sum is formed in 64 bits, so it cannot overflow before WrapInt32 narrows it.
            uses = WrapInt32(int64_t{skill.GetCount()} + int64_t{skill.GetCountGradeFactor()} * (capped - own));
        }
    }
    return {uses, 999};
}

std::pair<int32_t, int32_t> SkillExtensions::CountWithGrade(const ISkill& skill, GradeType grade) {
    return CountWithGrade(skill, static_cast<int32_t>(grade));
}

std::string SkillExtensions::GetEffectText(const ISkill& skill, GradeType grade, const ISkillEffectFactor& caster,
                                           const ISkillEffectFactor* target) {
    // Kept in a local because the matches and last are iterators into this string.
    const std::string text = skill.GetSkillText();
    const auto& effects = skill.GetEffects();
    if (effects.empty()) return text;
    const int32_t level = static_cast<int32_t>(grade) - static_cast<int32_t>(skill.GetGrade());

    std::string result;
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.cbegin(), text.cend(), PlaceholderPattern()), end; it != end; ++it) {
        const std::smatch& match = *it;
        // A missing, unparsable or out-of-range index falls back to the first effect, which exists
        // since empty effects returned above.
        size_t index = 0;
        if (match[2].matched) {
            const auto parsed = TryParseInt32(match[2].str());
            if (parsed && *parsed >= 0 && static_cast<size_t>(*parsed) < effects.size()) {
                index = static_cast<size_t>(*parsed);
            }
        }
        const auto replaced = Replace(match[1].str(), effects[index], level, caster, target);
        // Leaves last where it is, so an unknown placeholder is copied unchanged with the text
        // that follows.
        if (!replaced) continue;
        result.append(last, match[0].first);
        result += *replaced;
        last = match[0].second;
    }
    result.append(last, text.cend());
    return result;
}

}  // namespace qel::GameCommon::Data
