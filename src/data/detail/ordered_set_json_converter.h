#pragma once

// An OrderedSet<K> place as a JSON array: reading adds the elements in order (repeats once), null reads
// as an empty set; writing lists the set in its order.

#include <memory>

#include "base/ordered_dictionary.h"
#include "core/json_converter.h"
#include "core/json_serializer.h"

namespace qel::detail {

template <class K>
class OrderedSetJsonConverter final : public JsonConverterOf<OrderedSet<K>> {
  public:
    static const std::shared_ptr<const OrderedSetJsonConverter>& Instance() {
        static const auto instance = std::make_shared<const OrderedSetJsonConverter>();
        return instance;
    }

  protected:
    void Read(const Json& token, OrderedSet<K>& value, JsonSerializer& serializer) const override {
        OrderedSet<K> set;
        if (!token.is_null()) {
            if (!token.is_array()) serializer.Fail("expected an array, got " + std::string(token.type_name()));
            for (const auto& element : token) {
                K key{};
                serializer.ReadValue(element, key, JsonReadMode::Create);
                set.Add(std::move(key));
            }
        }
        value = std::move(set);
    }

    Json Write(const OrderedSet<K>& value, JsonSerializer& serializer) const override {
        Json array = Json::array();
        for (const auto& key : value) {
            Json item;
            serializer.WriteValue(key, item);
            array.push_back(std::move(item));
        }
        return array;
    }
};

}  // namespace qel::detail
