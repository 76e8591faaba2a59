#pragma once

// Items (table ItemTable): applied once when gained, giving their effect goods in order after removing
// the emblems they replace.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/record_declaration.h"
#include "data/class_type.h"
#include "data/data_table.h"
#include "data/goods.h"
#include "data/grade_type.h"
#include "data/i_display.h"

namespace qel::GameCommon::Data {

struct Item : DataTable<Item>, IDisplay {
    // 1050000 + data.
    int32_t Id = 0;
    std::string Name;
    std::string FlavorText;
    // The class restriction as a reward (All for every class).
    ClassType Class = ClassType::None;
    GradeType Grade = GradeType::None;
    std::vector<std::optional<Goods>> Effects;
    // E goods: the emblem replaced (0: the held emblem that sorts last) and the level it must be held at
    // or above.
    std::vector<std::optional<Goods>> Replacing;
    std::string Text;

    std::string GetName() const override { return Name; }
    std::string GetImage() const override { return std::to_string(Id); }
    std::string GetDescription() const override { return Text; }

    static auto Members() {
        return DeclareRecord<Item>("GameCommon.Data.Item", Member("Id", &Item::Id), Member("Name", &Item::Name),
                                   Member("FlavorText", &Item::FlavorText), Member("Class", &Item::Class),
                                   Member("Grade", &Item::Grade), Member("Effects", &Item::Effects),
                                   Member("Replacing", &Item::Replacing), Member("Text", &Item::Text));
    }
};

}  // namespace qel::GameCommon::Data
