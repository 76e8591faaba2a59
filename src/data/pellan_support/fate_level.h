/*
 * Declares the fate level record and its table, and exposes the record's fields through
 * IFateLevel, so that code written against the interface need not depend on this record type.
 */
#pragma once

#include <cstdint>

#include "core/record_declaration.h"
#include "data/i_fate_level.h"
#include "data/table_owner.h"
#include "data/template_table.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

// Needed before the table class, since record and table refer to each other.
struct FateLevel;

class FateLevelTable final : public TemplateTable<int32_t, FateLevel> {};

// The account's fate levels, read from the same datum as the client's (FateLevelTable).
struct FateLevel : TableOwner<FateLevelTable>, ::qel::GameCommon::Data::IFateLevel {
    // 9010000 + phase x 100 + level.
    int32_t Id = 0;
    bool IsFinal = false;
    int32_t ExpToNext = 0;

    // The getters return the stored fields as they are; nothing is worked out from the id.
    int32_t GetId() const override { return Id; }
    bool GetIsFinal() const override { return IsFinal; }
    int32_t GetExpToNext() const override { return ExpToNext; }

    static auto Members() {
        return DeclareRecord<FateLevel>("Vrel.PellanSupport.GameCommon.Data.FateLevel", Member("Id", &FateLevel::Id),
                                        Member("IsFinal", &FateLevel::IsFinal),
                                        Member("ExpToNext", &FateLevel::ExpToNext));
    }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
