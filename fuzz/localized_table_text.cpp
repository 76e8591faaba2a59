// Localised table texts are downloaded assets that overwrite design rows in place. Patching
// must never crash, never touch a row it does not name or a member that is not a text, and
// give the same rows when the same text is applied twice.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/services/localization_manager.h"
#include "core/record_declaration.h"
#include "data/data_table.h"
#include "data/table_type.h"
#include "platform/log.h"

namespace {

struct FuzzRow : qel::DataTable<FuzzRow> {
    int32_t Id = 0;
    std::string Name;
    std::vector<std::string> Lines;
    int32_t Hp = 0;

    static auto Members() {
        return qel::DeclareRecord<FuzzRow>("Fuzz.FuzzRow", qel::Member("Id", &FuzzRow::Id),
                                           qel::Member("Name", &FuzzRow::Name), qel::Member("Lines", &FuzzRow::Lines),
                                           qel::Member("Hp", &FuzzRow::Hp));
    }
};

std::shared_ptr<qel::ITemplateTable<int32_t>> MakeTable() {
    const qel::TableType& type = qel::TableType::Of<FuzzRow>();
    auto table = type.NewTable();
    type.LoadTableFromData(
        *table, std::any(std::string(R"([{"Id":1,"Name":"a","Lines":["x"],"Hp":7},{"Id":2,"Name":"b","Hp":8}])")),
        /*delayedLoad=*/false);
    return table;
}

std::shared_ptr<FuzzRow> Row(const qel::ITemplateTable<int32_t>& table, int32_t id) {
    return std::static_pointer_cast<FuzzRow>(table.TryGetValue(id));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (qel::platform::Log::SetCapture([](qel::platform::LogOutput, std::string_view) {}), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    auto once = MakeTable();
    qel::LocalizationManager::PatchTable(*once, text);
    auto twice = MakeTable();
    qel::LocalizationManager::PatchTable(*twice, text);
    qel::LocalizationManager::PatchTable(*twice, text);

    if (once->Count() != 2 || once->ContainsKey(3)) std::abort();
    for (const int32_t id : {1, 2}) {
        const auto a = Row(*once, id);
        const auto b = Row(*twice, id);
        if (!a || !b || a->Id != id || a->Hp != (id == 1 ? 7 : 8)) std::abort();
        if (a->Name != b->Name || a->Lines != b->Lines) std::abort();
    }
    return 0;
}
