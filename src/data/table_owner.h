#pragma once

// The process-wide table slot of a record type: the static Table a record type owns. The data loader
// stores a freshly loaded table in it, replacing the previous one as a whole.
//
//   class DifficultyTable;                                  // a TemplateTable<int32_t, Difficulty>
//   struct Difficulty : TableOwner<DifficultyTable> { ... };
//   auto row = Difficulty::Table()->TryGet(id);
//
// Until a table is stored, Table() is an empty table, so code that walks a table after a failed load
// sees no rows instead of a null table.

#include <concepts>
#include <cstdint>
#include <memory>
#include <utility>

namespace qel {

template <class TKey, class TValue>
class TemplateTable;

template <class TTable>
class TableOwner {
  public:
    using TableClass = TTable;

    // Never null.
    static std::shared_ptr<TTable> Table() { return _table ? _table : Empty(); }
    static bool IsTableLoaded() { return _table != nullptr; }
    // Null goes back to the unloaded (empty) state.
    static void SetTable(std::shared_ptr<TTable> table) { _table = std::move(table); }

  private:
    static const std::shared_ptr<TTable>& Empty() {
        static const std::shared_ptr<TTable> empty = std::make_shared<TTable>();
        return empty;
    }

    inline static std::shared_ptr<TTable> _table;
};

// A record type with a table slot whose table holds rows of that type by 32-bit id.
template <class T>
concept TableOwningRecord = requires {
    typename T::TableClass;
    { T::Table() } -> std::same_as<std::shared_ptr<typename T::TableClass>>;
    T::SetTable(std::shared_ptr<typename T::TableClass>());
}
&&std::derived_from<typename T::TableClass, TemplateTable<int32_t, T>>;

}  // namespace qel
