#pragma once

// The two-way map between message types and their positive 32-bit wire numbers (aliases), built once
// from the marked types of some modules and only read afterwards.
//
//   TypeModule messages("GameCommon");
//   messages.Add(TypeInfo::Of<PcHello>("Vrel.Message.PcHello", TypeAliasAttribute{1}))
//           .Add(TypeInfo::Of<PqLogin>("Vrel.Message.PqLogin", TypeAliasAttribute{}));
//   TypeAliasTable table({&messages}, keepMessageNamespace, resolveAlias);
//   table.GetAlias<PqLogin>();   // the resolved number
//   table.GetType(alias);         // null for a number nobody registered: the caller refuses it
//
// Only registered types are ever returned, so a number read from the wire can never name an arbitrary
// type. Every failure happens while the table is built; lookups never fail.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "core/type_info.h"
#include "core/type_module.h"

namespace qel {

class TypeAliasTable {
  public:
    using Filter = std::function<bool(const TypeInfo&)>;
    using AutoAliasResolver = std::function<int32_t(const TypeInfo&)>;

    // An empty table, filled with AddTypeAlias.
    TypeAliasTable() = default;

    // For each module in order and each marked type in it: skipped when the filter rejects it; an
    // automatic mark (0) takes the resolver's number, or CalculateAlias of the full name without a
    // resolver; then AddTypeAlias. The first failure propagates and no table results.
    explicit TypeAliasTable(std::span<const TypeModule* const> modules, const Filter& filter = {},
                            const AutoAliasResolver& resolveAutoAlias = {});
    TypeAliasTable(std::initializer_list<const TypeModule*> modules, const Filter& filter = {},
                   const AutoAliasResolver& resolveAutoAlias = {})
        : TypeAliasTable(std::span<const TypeModule* const>(modules.begin(), modules.size()), filter,
                         resolveAutoAlias) {}

    // ArgumentNullError("type") for null; ArgumentOutOfRangeError("alias") for 0 or less;
    // InvalidOperationError "Alias conflict. {0} and {1} have same alias {2}." when the alias is taken
    // (also by the same type listed twice); DuplicateKeyError when the type already has another alias.
    void AddTypeAlias(const TypeInfo* type, int32_t alias);

    // The registered type of an alias, or null.
    const TypeInfo* GetType(int32_t alias) const;
    // The alias of exactly that type, or 0.
    int32_t GetAlias(std::type_index type) const;
    int32_t GetAlias(const TypeInfo& type) const { return GetAlias(type.Index()); }
    template <class T>
    int32_t GetAlias() const {
        return GetAlias(std::type_index(typeid(T)));
    }

    int Count() const { return static_cast<int>(_alias2TypeMap.size()); }

    // DJB2 of the name, top bit cleared (0 becomes 1); below 256 multiplied by 131, so an automatic
    // alias is never below 131.
    static int32_t CalculateAlias(std::string_view name);
    // 0 for an empty text; DJB2 over UTF-16 code units otherwise.
    static uint32_t CalculateDjb2Hash(std::string_view text);

  private:
    // Node-based, so a TypeInfo handed out by GetType stays put while more aliases are added.
    std::unordered_map<int32_t, TypeInfo> _alias2TypeMap;
    std::unordered_map<std::type_index, int32_t> _type2AliasMap;
};

}  // namespace qel
