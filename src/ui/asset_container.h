#pragma once

// A key-to-asset container of the design data (pictures and colours picked by a key).
// Its stored form is a row list; the lookup map is rebuilt from it after every load:
// every row but the last (the blank row the store appends), the first row of each key
// winning. A faulty row list leaves the map as it was.
//
//   SpriteContainer icons;
//   icons.SetRows({{"sword", "icon_sword"}, {"shield", "icon_shield"}, {}});
//   icons.OnAfterLoad();
//   icons.Item("sword");   // "icon_sword"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/ordered_dictionary.h"

namespace qel {

template <class TKey, class TAsset>
class IAssetContainer {
  public:
    virtual ~IAssetContainer() = default;
    // The asset of key; none when the key is absent.
    virtual std::optional<TAsset> Item(const TKey& key) const = 0;
    virtual void SetItem(const TKey& key, TAsset asset) = 0;
};

template <class TKey, class TAsset>
class AssetContainer : public IAssetContainer<TKey, TAsset> {
  public:
    // A stored row. Text keys may be missing (a blank row has none); other keys default.
    struct Element {
        Element() : Key(BlankKey()) {}
        Element(std::optional<TKey> key, std::optional<TAsset> asset) : Key(std::move(key)), Asset(std::move(asset)) {}

        std::optional<TKey> Key;
        std::optional<TAsset> Asset;
    };

    std::optional<TAsset> Item(const TKey& key) const override {
        if (const std::optional<TAsset>* found = _map.Find(key)) return *found;
        return std::nullopt;
    }
    void SetItem(const TKey& key, TAsset asset) override { _map.Set(key, std::move(asset)); }

    const std::vector<Element>& Rows() const noexcept { return _rows; }
    void SetRows(std::vector<Element> rows) { _rows = std::move(rows); }
    // The map in its order (what the store writes).
    const OrderedDictionary<TKey, std::optional<TAsset>>& Map() const noexcept { return _map; }

    // Before the asset is stored: one row per map entry, then a blank row.
    void OnBeforeStore() {
        std::vector<Element> rows;
        rows.reserve(static_cast<size_t>(_map.Count()) + 1);
        for (const auto& [key, asset] : _map) rows.push_back({key, asset});
        rows.push_back({});
        _rows = std::move(rows);
    }

    // After the asset is loaded: the map rebuilt from the rows.
    void OnAfterLoad() {
        try {
            OrderedDictionary<TKey, std::optional<TAsset>> map;
            for (size_t i = 0; i + 1 < _rows.size(); ++i) {
                const Element& row = _rows[i];
                if (!row.Key) throw ArgumentNullError("key");
                map.TryAdd(*row.Key, row.Asset);
            }
            _map = std::move(map);
        } catch (const std::exception&) {
            // Left as it was: a container with a faulty row list still serves what it had.
        }
    }

  private:
    static std::optional<TKey> BlankKey() {
        if constexpr (std::is_same_v<TKey, std::string>) {
            return std::nullopt;
        } else {
            return TKey{};
        }
    }

    OrderedDictionary<TKey, std::optional<TAsset>> _map;
    std::vector<Element> _rows;
};

}  // namespace qel
