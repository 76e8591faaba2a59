#pragma once

// The grade and the use counts a goods will have for a run, as the reward cards, the reward preview and
// the information dialogs show them. They read the run and the tables and change nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "adventure/adventure_context.h"
#include "data/goods.h"
#include "data/grade_type.h"
#include "data/skill.h"
#include "platform/ui/geometry.h"
#include "ui/asset_containers.h"

namespace qel {

class RewardGrade {
  public:
    using Goods = GameCommon::Data::Goods;
    using GradeType = GameCommon::Data::GradeType;
    using Skill = GameCommon::Data::Skill;
    using Run = Vrel::Game::AdventureContext;

    RewardGrade() = delete;

    // A skill goods whose row exists: its skill grade for the run raised by its count; any other goods its
    // own grade.
    static GradeType GetGrade(const Goods& goods, const Run& run);
    // The row's grade, or the held prerequisite's (else the held skill's) grade raised by count; at most
    // Mythic.
    static GradeType GetSkillGrade(const Skill& row, int32_t count, const Run& run);
    // (uses, max) at grade: max the row's uses at that grade, uses what the held prerequisite (else the
    // held skill) keeps of it; (0, 0) without a row.
    static std::pair<int32_t, int32_t> GetSkillCount(int32_t rowId, GradeType grade, const Run& run);
    // "{uses}/{max}", empty when max is below 1.
    static std::string CountText(std::pair<int32_t, int32_t> count);
    // The grade's colour with the alpha of its grade.
    static platform::ui::Color IconFrame(GradeType grade, const IGradeTypeColorContainer* colors);
    // The grade as stars, for the terminal ("★★★"); none for None.
    static std::string Stars(GradeType grade);
};

}  // namespace qel
