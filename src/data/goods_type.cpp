/*
 * Answers what a goods shows by looking its id up in the table that belongs to its kind. The base
 * methods give fixed answers, and a kind overrides just those for which its rows hold something.
 * Rows are looked up on every call and nothing is kept here, so the answers follow the tables as
 * loaded at that moment.
 */
#include "data/goods_type.h"

#include "data/character.h"
#include "data/emblem.h"
#include "data/item.h"
#include "data/skill.h"
#include "data/status_effect.h"
#include "data/value.h"

namespace qel::GameCommon::Data {

namespace {

// The row as a display, or the empty display when the kind's table lacks it.
template <class Row>
std::shared_ptr<const IDisplay> DisplayOf(int id) {
    // Returning the row itself requires Row to implement IDisplay; the caller shares ownership of
    // it and never gets null from a missing id.
    if (auto row = Row::Table()->TryGet(id)) return row;
    return GoodsType::FakeDisplay::Empty();
}

}  // namespace

const std::shared_ptr<const IDisplay>& GoodsType::FakeDisplay::Empty() {
    // Built on the first call and shared by all callers, which works because the display holds no
    // data.
    static const std::shared_ptr<const IDisplay> empty = std::make_shared<const FakeDisplay>();
    return empty;
}

ClassType GoodsType::GetClass(int) const {
    return ClassType::All;
}

// Also the answer for characters, which override the class but not the grade.
GradeType GoodsType::GetGrade(int) const {
    return GradeType::None;
}

std::shared_ptr<const IDisplay> GoodsType::GetDisplay(int) const {
    return FakeDisplay::Empty();
}

std::string GoodsType::ToNumericFormat(int count) const {
    return std::to_string(count);
}

// Data:: is needed because plain Value here would name the static kind GoodsType::Value, not the
// row type; the other kinds qualify their rows likewise.
std::shared_ptr<const IDisplay> GoodsType::ValueType::GetDisplay(int id) const {
    return DisplayOf<Data::Value>(id);
}

std::shared_ptr<const IDisplay> GoodsType::StatusEffectType::GetDisplay(int id) const {
    return DisplayOf<Data::StatusEffect>(id);
}

// A missing row gives None, unlike the base answer All, so an unknown skill does not pass as open
// to every class.
ClassType GoodsType::SkillType::GetClass(int id) const {
    const auto row = Data::Skill::Table()->TryGet(id);
    return row ? row->Class : ClassType::None;
}

GradeType GoodsType::SkillType::GetGrade(int id) const {
    const auto row = Data::Skill::Table()->TryGet(id);
    return row ? row->Grade : GradeType::None;
}

std::shared_ptr<const IDisplay> GoodsType::SkillType::GetDisplay(int id) const {
    return DisplayOf<Data::Skill>(id);
}

std::shared_ptr<const IDisplay> GoodsType::EmblemType::GetDisplay(int id) const {
    return DisplayOf<Data::Emblem>(id);
}

// Count 3 gives "3Lv", where the base gives "3".
std::string GoodsType::EmblemType::ToNumericFormat(int count) const {
    return std::to_string(count) + "Lv";
}

ClassType GoodsType::ItemType::GetClass(int id) const {
    const auto row = Data::Item::Table()->TryGet(id);
    return row ? row->Class : ClassType::None;
}

GradeType GoodsType::ItemType::GetGrade(int id) const {
    const auto row = Data::Item::Table()->TryGet(id);
    return row ? row->Grade : GradeType::None;
}

std::shared_ptr<const IDisplay> GoodsType::ItemType::GetDisplay(int id) const {
    return DisplayOf<Data::Item>(id);
}

ClassType GoodsType::CharacterType::GetClass(int id) const {
    const auto row = Data::Character::Table()->TryGet(id);
    return row ? row->Class : ClassType::None;
}

std::shared_ptr<const IDisplay> GoodsType::CharacterType::GetDisplay(int id) const {
    return DisplayOf<Data::Character>(id);
}

}  // namespace qel::GameCommon::Data
