/*
 * Describes one row of the value table to the generic record code: Members names the three stored
 * members, the two enum functions give the units their texts, and the display overrides expose
 * name and description. TableId repeats some ids as constants, so a changed unit number has to be
 * carried over there by hand.
 */
#pragma once

// The values a run counts: gold and the stats (table ValueTable).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/enum_names.h"
#include "core/record_declaration.h"
#include "data/data_table.h"
#include "data/i_display.h"

namespace qel::GameCommon::Data {

struct Value : DataTable<Value>, IDisplay {
    // The numbers run in hundreds, with a block entry at 0, 100 and 200. Each is the last part of
    // a row id, so renumbering one also changes which row it means.
    enum class UnitType : int32_t {
        MovableBlock = 0,
        Gem = 1,
        EventGem = 2,
        Gold = 3,
        StatsBlock = 100,
        Attack = 101,
        Defense = 102,
        CriticalChance = 103,
        CriticalDamage = 104,
        Hp = 105,
        MaxHp = 106,
        DodgeChance = 107,
        GameBlock = 200,
    };

    // The value ids the run uses (EidMaker::Value of each unit).
    struct TableId {
        // Gold is unit 3, so 1010000 + 3; Attack is unit 101, so 1010000 + 101 = 1010101.
        static constexpr int32_t Gold = 1010003;
        static constexpr int32_t Attack = 1010101;
        static constexpr int32_t Defense = 1010102;
        static constexpr int32_t CriticalChance = 1010103;
        static constexpr int32_t CriticalDamage = 1010104;
        static constexpr int32_t Hp = 1010105;
        static constexpr int32_t MaxHp = 1010106;
        static constexpr int32_t DodgeChance = 1010107;
    };

    // 1010000 + unit.
    int32_t Id = 0;
    std::string Name;
    std::string Desc;

    std::string GetName() const override { return Name; }
    // The row stores no image, so the result is empty.
    std::string GetImage() const override { return {}; }
    std::string GetDescription() const override { return Desc; }

    // Found by argument-dependent lookup; the parameter only selects the enum. A new enumerator
    // needs an entry here as well, since nothing ties this list to the enum.
    friend constexpr auto EnumMembers(UnitType) {
        return std::to_array<EnumMember<UnitType>>({
            {UnitType::MovableBlock, "MovableBlock"},
            {UnitType::Gem, "Gem"},
            {UnitType::EventGem, "EventGem"},
            {UnitType::Gold, "Gold"},
            {UnitType::StatsBlock, "StatsBlock"},
            {UnitType::Attack, "Attack"},
            {UnitType::Defense, "Defense"},
            {UnitType::CriticalChance, "CriticalChance"},
            {UnitType::CriticalDamage, "CriticalDamage"},
            {UnitType::Hp, "Hp"},
            {UnitType::MaxHp, "MaxHp"},
            {UnitType::DodgeChance, "DodgeChance"},
            {UnitType::GameBlock, "GameBlock"},
        });
    }
    friend constexpr std::string_view EnumTypeName(UnitType) { return "UnitType"; }

    static auto Members() {
        return DeclareRecord<Value>("GameCommon.Data.Value", Member("Id", &Value::Id), Member("Name", &Value::Name),
                                    Member("Desc", &Value::Desc));
    }
};

}  // namespace qel::GameCommon::Data
