#pragma once

// Reads a row of an aliasable record type (a T place or a std::shared_ptr<T> place) member by member,
// as the binder would without a converter, then sets its Identifier to its Name. It does not write:
// writers serialise such rows member by member, and a direct write request fails with
// NotImplementedError naming this converter.

#include <memory>

#include "core/json_converter.h"
#include "core/json_serializer.h"

namespace qel {

template <class T>
class AliasableDataJsonConverter final : public JsonConverter {
  public:
    static const std::shared_ptr<const AliasableDataJsonConverter>& Instance() {
        static const auto instance = std::make_shared<const AliasableDataJsonConverter>();
        return instance;
    }

    bool CanConvert(const JsonType& type) const override { return type.Is<T>() || type.Is<std::shared_ptr<T>>(); }
    bool CanWrite() const override { return false; }

    void ReadJson(const Json& token, const JsonType& type, void* value, JsonSerializer& serializer) const override {
        if (type.Is<std::shared_ptr<T>>()) {
            auto& place = *static_cast<std::shared_ptr<T>*>(value);
            if (token.is_null()) {
                place.reset();
                return;
            }
            auto row = std::make_shared<T>();
            ReadRow(token, *row, serializer);
            place = std::move(row);
        } else {
            T row;
            ReadRow(token, row, serializer);
            *static_cast<T*>(value) = std::move(row);
        }
    }

  private:
    static void ReadRow(const Json& token, T& row, JsonSerializer& serializer) {
        serializer.ReadRecord(token, row, JsonReadMode::Create);
        row.Identifier = row.Name;
    }
};

}  // namespace qel
