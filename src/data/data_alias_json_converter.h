#pragma once

// Reads and writes an alias place (std::optional<T::Alias>) as its alias text. Only a JSON string is
// read; any other token, an empty text or a text that names no row reads as no alias, without an
// error. A text or token that named nothing is reported to UnresolvedAliasLog.

#include <memory>
#include <optional>
#include <string>

#include "core/json_converter.h"
#include "core/json_serializer.h"
#include "data/unresolved_alias_log.h"

namespace qel {

template <class T>
class DataAliasJsonConverter final : public JsonConverterOf<std::optional<typename T::Alias>> {
  public:
    using Alias = typename T::Alias;

    static const std::shared_ptr<const DataAliasJsonConverter>& Instance() {
        static const auto instance = std::make_shared<const DataAliasJsonConverter>();
        return instance;
    }

  protected:
    void Read(const Json& token, std::optional<Alias>& value, JsonSerializer& serializer) const override {
        value.reset();
        if (token.is_string()) {
            const auto& text = token.get_ref<const std::string&>();
            if (text.empty()) return;
            value = Alias::TryParse(text);
            if (!value) UnresolvedAliasLog::Report(Alias::TypeName(), text, serializer.Path());
        } else if (!token.is_null()) {
            UnresolvedAliasLog::Report(Alias::TypeName(), token.dump(), serializer.Path());
        }
    }

    Json Write(const std::optional<Alias>& value, JsonSerializer&) const override {
        if (!value) return nullptr;
        return value->ToString();
    }
};

}  // namespace qel
