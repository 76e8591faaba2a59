#pragma once

// Small record types for the loader tests: a plain row, an aliasable row and a row holding an alias.
// Their tables are process-wide, so a test that loads them clears them first (ResetTestTables).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json_helper.h"
#include "core/record_declaration.h"
#include "data/aliasable_data_json_converter.h"
#include "data/data_table.h"
#include "data/i_aliasable_data.h"
#include "data/table_type.h"

namespace qel::testing {

struct Plain : DataTable<Plain> {
    int32_t Id = 0;
    std::string Name;
    int32_t Hp = 5;
    std::vector<std::string> Lines;
    std::optional<std::string> Note;

    static auto Members() {
        return DeclareRecord<Plain>("Test.Plain", Member("Id", &Plain::Id), Member("Name", &Plain::Name),
                                    Member("Hp", &Plain::Hp).Default(5), Member("Lines", &Plain::Lines),
                                    Member("Note", &Plain::Note));
    }
    // The first entry of a member counts: partial table "En" fills Hp only.
    static std::vector<PartialTableField> PartialTableFields() {
        return {{"Name", "Ko"}, {"Name", "En"}, {"Hp", "En"}};
    }
};

struct Beast : DataTable<Beast>, IAliasableData<Beast> {
    int32_t Id = 0;
    std::string Name;

    static auto Members() {
        return DeclareRecord<Beast>("Test.Beast", UseConverter(AliasableDataJsonConverter<Beast>::Instance()),
                                    Member("Id", &Beast::Id), Member("Name", &Beast::Name));
    }
};

struct Lair : DataTable<Lair> {
    int32_t Id = 0;
    std::optional<Beast::Alias> Keeper;

    static auto Members() {
        return DeclareRecord<Lair>("Test.Lair", Member("Id", &Lair::Id), Member("Keeper", &Lair::Keeper));
    }
};

// No Id member, no table slot.
struct Nameless {
    std::string Name;
    static auto Members() { return DeclareRecord<Nameless>("Test.Nameless", Member("Name", &Nameless::Name)); }
};

inline void ResetTestTables() {
    Plain::SetTable(nullptr);
    Beast::SetTable(nullptr);
    Lair::SetTable(nullptr);
}

}  // namespace qel::testing
