#pragma once

// Rows that other data refer to by a readable text, "{type}:{id}:{identifier}" ("Monster:1010001:Goblin"):
// the record type's simple name, the row id and the row's Identifier, which is its Name as the table
// file gave it (a translated Name later does not change it). An alias resolves against the loaded
// static table at the moment it is read, so a table that holds aliases loads after the table they name.
//
//   struct Reward : DataTable<Reward>, IAliasableData<Reward> {
//       int32_t Id = 0;
//       std::string Name;
//       static auto Members() {
//           return DeclareRecord<Reward>("GameCommon.Data.Reward",
//                                        UseConverter(AliasableDataJsonConverter<Reward>::Instance()),
//                                        Member("Id", &Reward::Id), Member("Name", &Reward::Name));
//       }
//   };
//   struct Monster : ... { std::optional<Reward::Alias> Reward; ... };   // read and written as alias texts
//
// A record type T deriving from IAliasableData<T> needs public fields Id (int32_t) and Name (text).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/format.h"
#include "base/parse.h"
#include "core/record_declaration.h"
#include "data/data_alias_json_converter.h"

namespace qel {

template <class T>
class IAliasableData : public std::enable_shared_from_this<T> {
  public:
    class AliasBase {
      public:
        AliasBase() = default;
        explicit AliasBase(std::shared_ptr<T> value) : Value(std::move(value)) {}

        // The referenced row.
        std::shared_ptr<T> Value;

        // "{type}:{id}:{identifier}"; "" without a row.
        std::string ToString() const {
            if (!Value) return {};
            return Format("{0}:{1}:{2}", TypeName(), Value->Id, Value->Identifier);
        }

        // The alias of the row the text names, or nothing: exactly three parts, the type's simple name,
        // a decimal id of a row in the loaded table, and that row's Identifier (case-sensitive).
        static std::optional<AliasBase> TryParse(std::string_view text) {
            const auto parts = Split(text, ':');
            if (parts.size() != 3 || parts[0] != TypeName()) return std::nullopt;
            const auto id = TryParseInt32(parts[1]);
            if (!id) return std::nullopt;
            const auto row = T::Table()->TryGet(*id);
            if (!row || row->Identifier != parts[2]) return std::nullopt;
            return row->MakeAlias();
        }

        static std::string_view TypeName() { return RecordDeclarationOf<T>().Name(); }

        friend bool operator==(const AliasBase& a, const AliasBase& b) { return a.Value == b.Value; }

        static auto Members() {
            static const std::string name = std::string(RecordDeclarationOf<T>().FullName()) + ".Alias";
            return DeclareRecord<AliasBase>(name, UseConverter(DataAliasJsonConverter<T>::Instance()));
        }
    };
    using Alias = AliasBase;

    // Declared so that rows stay value-initialisable ("Row{}") despite the protected base.
    IAliasableData() = default;
    IAliasableData(const IAliasableData&) = default;
    IAliasableData& operator=(const IAliasableData&) = default;

    // The identifying word of aliases; set to Name when the row is read. Never read from or written to
    // JSON (it is not a declared member).
    std::string Identifier;

    // A new alias of this row. The row must be held by a std::shared_ptr (every table row is).
    AliasBase MakeAlias() const { return AliasBase(std::const_pointer_cast<T>(this->weak_from_this().lock())); }
};

}  // namespace qel
