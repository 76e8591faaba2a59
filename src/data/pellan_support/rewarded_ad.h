/*
 * Describes one row of the rewarded-advertisement table, keyed by a 32-bit id, and the fields it
 * is read from. The row and its table type name each other, which sets the order of the
 * declarations.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/enum_names.h"
#include "core/record_declaration.h"
#include "data/pellan_support/goods.h"
#include "data/table_owner.h"
#include "data/template_table.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

// Declared ahead because the table takes the row type as an argument, while the row's base in turn
// needs the table.
struct RewardedAd;

class RewardedAdTable final : public TemplateTable<int32_t, RewardedAd> {};

// Rewarded advertisements (table RewardedAdTable) and what one watch gives.
struct RewardedAd : TableOwner<RewardedAdTable> {
    // Not stored in the row; it shows only in the id, so FreeGem is 600001.
    enum class Kind : int32_t { FreeGem = 1 };

    // 600000 + kind.
    int32_t Id = 0;
    std::string Name;
    // Rewarded watches allowed.
    int32_t MaxCount = 0;
    // Qualified because the field's own name hides the type Goods inside this struct.
    std::vector<Data::Goods> Goods;

    friend constexpr auto EnumMembers(Kind) { return std::to_array<EnumMember<Kind>>({{Kind::FreeGem, "FreeGem"}}); }
    friend constexpr std::string_view EnumTypeName(Kind) { return "Kind"; }

    static auto Members() {
        return DeclareRecord<RewardedAd>("Vrel.PellanSupport.GameCommon.Data.RewardedAd", Member("Id", &RewardedAd::Id),
                                         Member("Name", &RewardedAd::Name), Member("MaxCount", &RewardedAd::MaxCount),
                                         Member("Goods", &RewardedAd::Goods));
    }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
