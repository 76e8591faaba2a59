/*
 * Registration goes through AddTypeAlias, which fills both maps together so that they stay inverse
 * to each other. The constructor feeds it the marked types that pass the filter, and afterwards
 * GetType and GetAlias each read one of the maps. CalculateAlias supplies the number of an
 * automatic mark when no resolver is given.
 */
#include "core/type_alias_table.h"

#include "base/errors.h"
#include "base/format.h"
#include "core/djb2_hash.h"

namespace qel {

TypeAliasTable::TypeAliasTable(std::span<const TypeModule* const> modules, const Filter& filter,
                               const AutoAliasResolver& resolveAutoAlias) {
    for (const TypeModule* module : modules) {
        if (module == nullptr) continue;
        for (const TypeInfo& type : module->Types()) {
            const std::optional<TypeAliasAttribute> mark = type.TypeAlias();
            if (!mark) continue;
            if (filter && !filter(type)) continue;
            int32_t alias = mark->Alias;
            // The resolver's number is not checked here; 0 or less makes AddTypeAlias throw.
            if (alias == 0) alias = resolveAutoAlias ? resolveAutoAlias(type) : CalculateAlias(type.FullName());
            AddTypeAlias(&type, alias);
        }
    }
}

void TypeAliasTable::AddTypeAlias(const TypeInfo* type, int32_t alias) {
    if (type == nullptr) throw ArgumentNullError("type");
    if (alias <= 0) throw ArgumentOutOfRangeError("alias");
    if (const auto holder = _alias2TypeMap.find(alias); holder != _alias2TypeMap.end()) {
        throw InvalidOperationError(Format("Alias conflict. {0} and {1} have same alias {2}.", type->FullName(),
                                           holder->second.FullName(), alias));
    }
    // This is both the check and the first write: the alias was found free above, so a refusal
    // here leaves both maps unchanged.
    if (!_type2AliasMap.try_emplace(type->Index(), alias).second) {
        throw DuplicateKeyError("An item with the same key has already been added. Key: " + type->FullName());
    }
    _alias2TypeMap.emplace(alias, *type);
}

const TypeInfo* TypeAliasTable::GetType(int32_t alias) const {
    const auto found = _alias2TypeMap.find(alias);
    return found == _alias2TypeMap.end() ? nullptr : &found->second;
}

int32_t TypeAliasTable::GetAlias(std::type_index type) const {
    const auto found = _type2AliasMap.find(type);
    return found == _type2AliasMap.end() ? 0 : found->second;
}

int32_t TypeAliasTable::CalculateAlias(std::string_view name) {
    const auto h = static_cast<int32_t>(Djb2Hash::MakePositiveHash(CalculateDjb2Hash(name)));
    // A hash of 5 becomes 655 and 255 becomes 33405, while 256 stays 256.
    return h < 256 ? h * 131 : h;
}

uint32_t TypeAliasTable::CalculateDjb2Hash(std::string_view text) {
    return Djb2Hash::GetHash(text);
}

}  // namespace qel
