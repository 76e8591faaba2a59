#pragma once

// The read-only, id-keyed store of one design table. A loader fills it in one step; readers then look
// rows up by id, test membership or walk it. Rows are shared objects: every reader of an id gets the
// same one, and only the loader's patch steps and the localisation overlay change a loaded row.
//
//   auto row = Monster::Table()->TryGet(1010001);   // null when absent
//   auto boss = Monster::Table()->Item(1010002);  // KeyNotFoundError "Key: 1010002" when absent
//   for (const auto& monster : Monster::Table()->Values()) { ... }  // in load order
//
// A loader may hand a row over built, or as a builder the table runs the first time the row is read.
// Load replaces the whole contents, or nothing when it fails. A walk keeps the rows it started with
// even when the table is reloaded meanwhile.

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "base/errors.h"
#include "base/ordered_dictionary.h"
#include "data/i_template_table.h"
#include "data/i_template_table_loader.h"
#include "data/record_type.h"

namespace qel {

template <class TKey, class TValue>
class TemplateTable : public ITemplateTable<TKey> {
  public:
    using KeyType = TKey;
    using RowType = TValue;
    using Row = std::shared_ptr<TValue>;
    using LoadData = TemplateTableLoadData<TKey, TValue>;
    using Loader = ITemplateTableLoader<TKey, TValue>;

    // One row slot: built (Value) or deferred (LazyLoader).
    struct ValueData {
        Row Value;
        typename LoadData::Builder LazyLoader;
    };

  private:
    using Map = OrderedDictionary<TKey, ValueData>;

  public:
    // Makes a ghost row for an id the table lacks when the indexer asks for one; unset by default.
    std::function<Row(TKey)> GhostValueFactory;

    TemplateTable() : _table(std::make_shared<Map>()) {}
    ~TemplateTable() override = default;
    TemplateTable(const TemplateTable&) = delete;
    TemplateTable& operator=(const TemplateTable&) = delete;

    // Replaces every row with the loader's. InvalidOperationError "Duplicate:{id}" for an id given twice,
    // "Empty:{id}" for a row with neither value nor builder; those and the loader's own errors leave the
    // previous rows and ghost rows in place.
    void Load(Loader& loader) {
        auto map = std::make_shared<Map>();
        loader.Load([&map](TKey id, LoadData data) {
            ValueData slot;
            if (data.Value) {
                slot.Value = std::move(data.Value);
            } else if (data.LazyLoader) {
                slot.LazyLoader = std::move(data.LazyLoader);
            } else {
                throw InvalidOperationError("Empty:" + KeyText(id));
            }
            if (!map->TryAdd(id, std::move(slot))) throw InvalidOperationError("Duplicate:" + KeyText(id));
        });
        _table = std::move(map);
        _ghostTable.clear();
    }

    // The row, built now when it was deferred; null when absent.
    Row TryGet(TKey id) const {
        ValueData* slot = _table->Find(id);
        return slot != nullptr ? LoadLazyValue(id, *slot) : nullptr;
    }

    std::shared_ptr<void> TryGetValue(TKey id) const override { return TryGet(id); }

    // A getter that does not build the row now; empty when the id is absent. For a deferred row every
    // call of the getter runs the builder afresh and the table stays deferred.
    std::function<Row()> TryGetFunc(TKey id) const {
        ValueData* slot = _table->Find(id);
        if (slot == nullptr) return {};
        if (slot->Value || !slot->LazyLoader) return [row = slot->Value] { return row; };
        return [builder = slot->LazyLoader, id] { return builder(id); };
    }

    // Loaded rows only; ghost rows do not count, and nothing is built.
    bool ContainsKey(TKey id) const override { return _table->ContainsKey(id); }

    int Count() const override { return _table->Count(); }

    // The row, or a ghost row when GhostValueFactory is set; otherwise KeyNotFoundError "Key: {id}".
    // A row whose builder gave null counts as missing here.
    Row Item(TKey id) const {
        if (ValueData* slot = _table->Find(id)) {
            const Row& row = LoadLazyValue(id, *slot);
            if (row) return row;
        }
        if (GhostValueFactory) {
            auto [it, added] = _ghostTable.try_emplace(id);
            if (added) {
                try {
                    it->second = GhostValueFactory(id);
                } catch (...) {
                    _ghostTable.erase(it);
                    throw;
                }
            }
            return it->second;
        }
        throw KeyNotFoundError("Key: " + KeyText(id));
    }
    Row operator[](TKey id) const { return Item(id); }

    const RecordType& ValueType() const override { return RecordType::Of<TValue>(); }

    // Walks every slot of the rows installed when the walk starts, in load order, building deferred rows
    // as they are reached.
    class Iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::pair<TKey, Row>;
        using difference_type = std::ptrdiff_t;
        using reference = value_type;
        using pointer = void;

        Iterator() = default;
        Iterator(std::shared_ptr<Map> map, typename Map::iterator at) : _map(std::move(map)), _at(at) {}

        value_type operator*() const { return {_at->first, LoadLazyValue(_at->first, _at->second)}; }
        Iterator& operator++() {
            ++_at;
            return *this;
        }
        void operator++(int) { ++_at; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a._at == b._at; }

      private:
        std::shared_ptr<Map> _map;  // keeps the walked rows alive across a reload
        typename Map::iterator _at;
    };

    class ValueIterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Row;
        using difference_type = std::ptrdiff_t;
        using reference = const Row&;
        using pointer = void;

        ValueIterator() = default;
        explicit ValueIterator(Iterator at) : _at(std::move(at)) {}

        const Row& operator*() const {
            _current = (*_at).second;
            return _current;
        }
        ValueIterator& operator++() {
            ++_at;
            return *this;
        }
        void operator++(int) { ++_at; }
        friend bool operator==(const ValueIterator& a, const ValueIterator& b) { return a._at == b._at; }

      private:
        Iterator _at;
        mutable Row _current;
    };

    template <class It>
    class Range {
      public:
        Range(It begin, It end) : _begin(std::move(begin)), _end(std::move(end)) {}
        It begin() const { return _begin; }
        It end() const { return _end; }

      private:
        It _begin;
        It _end;
    };

    // (id, row) pairs.
    Iterator begin() const { return Iterator(_table, _table->begin()); }
    Iterator end() const { return Iterator(_table, _table->end()); }
    Range<Iterator> GetEnumerator() const { return {begin(), end()}; }
    // The rows alone.
    Range<ValueIterator> Values() const { return {ValueIterator(begin()), ValueIterator(end())}; }

  private:
    static std::string KeyText(const TKey& id) {
        if constexpr (std::is_integral_v<TKey>) {
            return std::to_string(id);
        } else {
            return std::string(id);
        }
    }

    // Runs a deferred slot's builder; the builder is dropped only after it returned, so one that fails
    // is tried again by the next read.
    static const Row& LoadLazyValue(TKey id, ValueData& slot) {
        if (!slot.Value && slot.LazyLoader) {
            slot.Value = slot.LazyLoader(id);
            slot.LazyLoader = nullptr;
        }
        return slot.Value;
    }

    std::shared_ptr<Map> _table;
    mutable std::unordered_map<TKey, Row> _ghostTable;
};

}  // namespace qel
