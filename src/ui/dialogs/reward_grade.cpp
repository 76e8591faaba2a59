/*
 * Works out the grade and the uses a goods will have once taken, from the table rows and what the
 * run holds. GetGrade routes skills to GetSkillGrade, whose result can be passed to GetSkillCount
 * for the matching maximum, and CountText turns that pair into text. Nothing is stored between
 * calls.
 */
#include "ui/dialogs/reward_grade.h"

#include <algorithm>

#include "base/format.h"
#include "data/goods_type.h"
#include "data/skill_extensions.h"

namespace qel {

namespace GD = GameCommon::Data;

namespace {

constexpr int32_t kMythic = static_cast<int32_t>(GD::GradeType::Mythic);

}  // namespace

GD::GradeType RewardGrade::GetGrade(const Goods& goods, const Run& run) {
    if (goods.Type == &GD::GoodsType::Skill) {
        if (auto row = Skill::Table()->TryGet(goods.Id)) return GetSkillGrade(*row, goods.Count, run);
    }
    return goods.Type != nullptr ? goods.Grade() : GradeType::None;
}

GD::GradeType RewardGrade::GetSkillGrade(const Skill& row, int32_t count, const Run& run) {
    int64_t grade = static_cast<int32_t>(row.Grade);
    // A held prerequisite takes precedence over the skill itself, as its grade carries over. The
    // count is added only to a held grade: grade 2 with count 1 gives 3, while a skill with
    // neither held keeps its row's grade whatever the count.
    if (const auto* prerequisite = row.Prerequisite != 0 ? run.Skills.Find(row.Prerequisite) : nullptr) {
        grade = int64_t{prerequisite->Grade} + count;
    } else if (const auto* held = run.Skills.Find(row.Id)) {
        grade = int64_t{held->Grade} + count;
    }
    return static_cast<GradeType>(std::min<int64_t>(grade, kMythic));
}

std::pair<int32_t, int32_t> RewardGrade::GetSkillCount(int32_t rowId, GradeType grade, const Run& run) {
    const auto row = Skill::Table()->TryGet(rowId);
    if (!row) return {0, 0};
    const int32_t max = GD::SkillExtensions::CountWithGrade(*row, grade).first;
    const auto* held = row->Prerequisite != 0 ? run.Skills.Find(row->Prerequisite) : nullptr;
    if (held == nullptr) held = run.Skills.Find(rowId);
    if (held == nullptr) return {max, max};
    // The 999 is added before the cap, so a held Amount of 2 with a max of 5 gives 1001 and then
    // 5.
    return {static_cast<int32_t>(std::min<int64_t>(int64_t{held->Amount} + 999, max)), max};
}

std::string RewardGrade::CountText(std::pair<int32_t, int32_t> count) {
    return count.second >= 1 ? Format("{0}/{1}", count.first, count.second) : std::string();
}

platform::ui::Color RewardGrade::IconFrame(GradeType grade, const IGradeTypeColorContainer* colors) {
    // White is used when there is no container or no preset; either way the alpha chosen below
    // replaces the colour's own.
    platform::ui::Color color = platform::ui::Color::White();
    if (colors != nullptr) {
        if (auto preset = colors->Item(grade)) color = preset->Value();
    }
    float alpha = 0.8f;
    switch (grade) {
        case GradeType::Common:
        case GradeType::Uncommon:
            alpha = grade == GradeType::Common ? 0.4f : 0.4862745f;
            break;
        case GradeType::Rare:
            alpha = 0.6862745f;
            break;
        case GradeType::Epic:
            alpha = 0.7294118f;
            break;
        default:
            break;
    }
    return color.WithAlpha(alpha);
}

std::string RewardGrade::Stars(GradeType grade) {
    std::string stars;
    for (int32_t i = 0; i < std::clamp(static_cast<int32_t>(grade), 0, kMythic); ++i) stars += "★";
    return stars;
}

}  // namespace qel
