/*
 * Builds the one TableType of a row type and binds the typed steps behind its untyped interface.
 * Of() fills in hooks to make, load, store and read the table, and adds UpdatePartial for declared
 * records. The hooks take an ITemplateTable<int32_t> and a std::any, and cast both back to the
 * types T implies. Full loads go through a table loader, while partial updates copy chosen members
 * into rows the table already has, so the full table has to be loaded first.
 */
#pragma once

// TableType::Of and the typed table operations it binds; included by table_type.h only.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/detail/type_name.h"
#include "core/json_helper.h"
#include "core/record_declaration.h"
#include "data/table_type.h"
#include "data/template_table_bson_pack_loader.h"
#include "data/template_table_json_loader.h"
#include "platform/json/json.h"

namespace qel {

namespace detail {

// The bytes of a packed-table datum, or null when the datum holds none.
inline std::shared_ptr<const std::vector<uint8_t>> PackedBytesOf(const std::any& datum) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so the kinds
    // can be tried in turn.
    if (const auto* bytes = std::any_cast<std::vector<uint8_t>>(&datum)) {
        // The any owns its vector, so the bytes are copied to outlive the datum; the shared form
        // below is passed on without a copy.
        return std::make_shared<const std::vector<uint8_t>>(*bytes);
    }
    if (const auto* shared = std::any_cast<std::shared_ptr<const std::vector<uint8_t>>>(&datum)) {
        // A null pointer inside the datum becomes an empty vector, which keeps a null result
        // meaning only "not packed bytes".
        return *shared ? *shared : std::make_shared<const std::vector<uint8_t>>();
    }
    return nullptr;
}

// _newTable makes this class and _store accepts no table that fails a cast to it.
template <class T>
using SlotTableOf = typename T::TableClass;

}  // namespace detail

// Two passes over the members: the first marks those that partialName fills, the second copies
// them for each partial row into the loaded row of the same id.
template <class T>
void TableType::UpdatePartial(const TableType& type, ITemplateTable<int32_t>& table, const std::any& datum,
                              std::string_view partialName) {
    // A table of another row type raises std::bad_cast here, before the datum is read.
    auto& target = dynamic_cast<TemplateTable<int32_t, T>&>(table);
    const JsonSerializerSettings& settings = JsonHelper::DeserializerSettings();

    // The members this partial table fills: the first entry for a member decides.
    std::vector<const void*> marked;
    // A member is known by the address of its declaration, so each ForEachMember<T> walk has to
    // hand out the same objects. With entries (Name, A) and (Name, B), an update from B leaves
    // Name unmarked, because the break ends the search at A's entry.
    ForEachMember<T>([&](const auto& decl) {
        for (const auto& field : type._partialTableFields) {
            if (field.FieldName != decl.Name()) continue;
            if (field.PartialTableName == partialName) marked.push_back(&decl);
            break;
        }
    });
    const auto apply = [&](int32_t id, TemplateTableLoadData<int32_t, T> data) {
        const std::shared_ptr<T> loaded = target.Item(id);
        const std::shared_ptr<T>& partial = data.Value;
        if (!partial) return;
        // A marked member is copied even if the partial row did not hold it, so the loaded value
        // then gives way to the new record's own.
        ForEachMember<T>([&](const auto& decl) {
            if (!decl.IsWritable()) return;
            for (const void* m : marked) {
                if (m == &decl) decl.Set(*loaded, decl.Get(*partial));
            }
        });
    };

    // The partial rows are patches against an empty reference table, so each is read as a new record.
    const auto readJson = [&](const Json& rows, std::string_view sourceText) {
        detail::RequireJsonArray(rows);
        JsonSerializer serializer(settings);
        for (size_t i = 0; i < rows.size(); ++i) {
            const int32_t id = detail::JsonElementId<int32_t>(rows[i], i, sourceText, serializer);
            apply(id, TemplateTableLoadData<int32_t, T>(serializer.Deserialize<std::shared_ptr<T>>(rows[i])));
        }
    };
    if (const auto* text = std::any_cast<std::string>(&datum)) {
        readJson(platform::json::Parse(*text), *text);
    } else if (const auto* json = std::any_cast<Json>(&datum)) {
        readJson(*json, {});
    } else if (auto bytes = detail::PackedBytesOf(datum)) {
        // apply reads data.Value directly, so the rows have to be built at once and not left to a
        // builder.
        TemplateTableBsonPackLoader<int32_t, T> loader(std::move(bytes), settings, /*delayedLoad=*/false);
        loader.Load(apply);
    } else {
        throw Error("Illegal data type: " + detail::DotQualifiedName(datum.type()));
    }
}

template <class T>
const TableType& TableType::Of() {
    // The static runs the lambda once, even with concurrent first calls. The object is never
    // deleted, so references to it stay valid until the program ends.
    static const TableType& type = []() -> const TableType& {
        auto* made = new TableType(RecordType::Of<T>());
        if constexpr (HasPartialTableFields<T>) made->_partialTableFields = T::PartialTableFields();
        if constexpr (TableOwningRecord<T>) {
            using Table = detail::SlotTableOf<T>;
            made->_newTable = []() -> std::shared_ptr<ITemplateTable<int32_t>> { return std::make_shared<Table>(); };
            made->_load = [](ITemplateTable<int32_t>& table, const std::any& datum, bool delayedLoad) {
                auto& target = dynamic_cast<TemplateTable<int32_t, T>&>(table);
                if (!datum.has_value()) return;
                if (const auto* text = std::any_cast<std::string>(&datum)) {
                    TemplateTableJsonLoader<int32_t, T> loader(*text, JsonHelper::DeserializerSettings(), delayedLoad);
                    target.Load(loader);
                } else if (auto bytes = detail::PackedBytesOf(datum)) {
                    TemplateTableBsonPackLoader<int32_t, T> loader(std::move(bytes), JsonHelper::DeserializerSettings(),
                                                                   delayedLoad);
                    target.Load(loader);
                }
            };
            made->_store = [](std::shared_ptr<ITemplateTable<int32_t>> table) {
                auto typed = std::dynamic_pointer_cast<Table>(table);
                // A null table passes through and clears the slot; only a non-null table of the
                // wrong class is refused.
                if (table && !typed) throw InvalidCastError("the table is not a " + detail::DotQualifiedName<Table>());
                T::SetTable(std::move(typed));
            };
            made->_current = []() -> std::shared_ptr<ITemplateTable<int32_t>> { return T::Table(); };
            made->_loaded = [] { return T::IsTableLoaded(); };
            if constexpr (DeclaredRecord<T>) made->_update = &TableType::UpdatePartial<T>;
        }
        // Registering comes last, so a type found through the registry already has its hooks.
        Register(*made);
        return *made;
    }();
    return type;
}

}  // namespace qel
