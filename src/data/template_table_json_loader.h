#pragma once

// Reads a whole table from its JSON text: an array of row objects, each with its id in "Id", comments
// allowed between rows.
// - At once: every row is read before the first reaches the table, so a malformed row anywhere fails
//   the load; the id is the record's Id member (0 when the text lacks it). Rows are bound as the text
//   is read, one at a time.
// - Delayed: the document is kept and each row is read the first time the table is asked for it; the
//   id comes from the element's "Id" member, and an element without one fails the load with
//   "Id not found (Line:{line})".
//
//   TemplateTableJsonLoader<int32_t, Skill> loader(text, JsonHelper::DeserializerSettings(), false);
//   table.Load(loader);

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "core/json_serializer.h"
#include "core/json_serializer_settings.h"
#include "core/record_declaration.h"
#include "data/detail/json_text_lines.h"
#include "data/i_template_table_loader.h"
#include "platform/json/json.h"

namespace qel {

namespace detail {

// The "Id" member of an element as an id, or the "Id not found" error with the element's line.
template <class TKey>
TKey JsonElementId(const Json& element, size_t index, std::string_view sourceText, JsonSerializer& serializer) {
    if (!element.is_object()) {
        throw JsonSerializationError("[" + std::to_string(index) + "]: a row must be an object, got " +
                                     std::string(element.type_name()));
    }
    const auto id = element.find("Id");
    if (id == element.end()) {
        throw JsonSerializationError("Id not found (Line:" + std::to_string(LineOfArrayElement(sourceText, index)) +
                                     ")");
    }
    return serializer.Deserialize<TKey>(*id);
}

inline void RequireJsonArray(const Json& document) {
    if (!document.is_array()) {
        throw JsonSerializationError("a table must be a JSON array, got " + std::string(document.type_name()));
    }
}

}  // namespace detail

template <class TKey, class TValue>
class TemplateTableJsonLoader final : public ITemplateTableLoader<TKey, TValue> {
  public:
    using typename ITemplateTableLoader<TKey, TValue>::LoadData;
    using typename ITemplateTableLoader<TKey, TValue>::Sink;
    using IdGetter = std::function<TKey(const TValue&)>;

    TemplateTableJsonLoader(std::string text, const JsonSerializerSettings& settings, bool delayedLoad)
        : _text(std::move(text)),
          _settings(std::make_shared<const JsonSerializerSettings>(settings)),
          _delayedLoad(delayedLoad) {}

    void Load(const Sink& sink) override {
        if (_delayedLoad) {
            LoadDelayed(sink);
        } else {
            LoadNow(sink);
        }
    }

    void LoadNow(const Sink& sink) {
        const IdGetter idGetter = GetIdGetter();
        if (!idGetter) throw InvalidOperationError("Cannot get getter function.");
        std::vector<std::shared_ptr<TValue>> rows;
        {
            // Each row is bound as soon as it is read, so the document never stands whole.
            JsonSerializer serializer(*_settings);
            const bool elementwise =
                serializer.ReadsArrayOfElementwise<std::shared_ptr<TValue>>() &&
                platform::json::ParseArrayElements(_text, [&](Json&& element, size_t index) {
                    rows.push_back(serializer.DeserializeElement<std::shared_ptr<TValue>>(element, index));
                });
            if (!elementwise) {
                const Json document = platform::json::Parse(_text);
                rows = serializer.Deserialize<std::vector<std::shared_ptr<TValue>>>(document);
            }
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i])
                throw JsonSerializationError("[" + std::to_string(i) + "]: a row must be an object, got null");
            const TKey id = idGetter(*rows[i]);
            sink(id, LoadData(std::move(rows[i])));
        }
    }

    void LoadDelayed(const Sink& sink) {
        auto document = std::make_shared<const Json>(platform::json::Parse(_text));
        detail::RequireJsonArray(*document);
        JsonSerializer serializer(*_settings);
        for (size_t i = 0; i < document->size(); ++i) {
            const TKey id = detail::JsonElementId<TKey>((*document)[i], i, _text, serializer);
            sink(id, LoadData(typename LoadData::Builder([document, i, settings = _settings](TKey) {
                     JsonSerializer rowSerializer(*settings);
                     return rowSerializer.Deserialize<std::shared_ptr<TValue>>((*document)[i]);
                 })));
        }
    }

    // The record's declared member named exactly "Id" (a field before a property), when it is an
    // integer; empty otherwise.
    static IdGetter GetIdGetter() {
        if constexpr (DeclaredRecord<TValue>) {
            IdGetter field;
            IdGetter property;
            ForEachMember<TValue>([&]<class Decl>(const Decl& decl) {
                using M = typename Decl::ValueType;
                if constexpr (std::is_integral_v<M> && !std::is_same_v<M, bool>) {
                    if (decl.Name() != "Id") return;
                    IdGetter& slot = Decl::InPlace ? field : property;
                    if (!slot) {
                        const Decl* d = &decl;
                        slot = [d](const TValue& row) { return static_cast<TKey>(d->Get(row)); };
                    }
                }
            });
            return field ? field : property;
        } else {
            return {};
        }
    }

  private:
    std::string _text;
    std::shared_ptr<const JsonSerializerSettings> _settings;
    bool _delayedLoad;
};

}  // namespace qel
