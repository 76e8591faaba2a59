/*
 * Holds the row type of the value table together with the fixed ids that other code refers to by
 * name. A row carries just an id and two texts; amounts are kept elsewhere, for instance in a
 * Goods of kind Value whose Value field is one of these ids.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/enum_names.h"
#include "core/record_declaration.h"
#include "data/table_owner.h"
#include "data/template_table.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

struct Value;

// Adds nothing to the template; deriving gives the table a distinct type that the row below can
// name as its owner.
class ValueTable final : public TemplateTable<int32_t, Value> {};

// The server's values (table ValueTable): gems and fate experience. The client never loads it; the
// account rules use its ids.
struct Value : TableOwner<ValueTable> {
    // No field of the row has this type, and Members does not list it.
    enum class UnitType : int32_t { MovableBlock = 0, Gem = 1, EventGem = 2, Gold = 3, Exp = 4 };

    // Full row ids, not UnitType numbers, though the endings line up: Exp is 4 there and 1010004
    // here.
    struct TableId {
        // Bought gems.
        static constexpr int32_t GemCash = 1010001;
        // Free gems.
        static constexpr int32_t GemEvent = 1010002;
        // Fate experience.
        static constexpr int32_t Exp = 1010004;
    };

    int32_t Id = 0;
    std::string Name;
    std::string Desc;

    friend constexpr auto EnumMembers(UnitType) {
        return std::to_array<EnumMember<UnitType>>({
            {UnitType::MovableBlock, "MovableBlock"},
            {UnitType::Gem, "Gem"},
            {UnitType::EventGem, "EventGem"},
            {UnitType::Gold, "Gold"},
            {UnitType::Exp, "Exp"},
        });
    }
    friend constexpr std::string_view EnumTypeName(UnitType) { return "UnitType"; }

    static auto Members() {
        return DeclareRecord<Value>("Vrel.PellanSupport.GameCommon.Data.Value", Member("Id", &Value::Id),
                                    Member("Name", &Value::Name), Member("Desc", &Value::Desc));
    }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
