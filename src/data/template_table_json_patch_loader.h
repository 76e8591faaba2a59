#pragma once

// Reads rows that patch the rows of a reference table: for each element of a parsed JSON array (ids in
// "Id"), the reference row of that id gets the members the element holds and keeps the others; an id
// the reference table lacks becomes a new row read from the element alone. The loaded table holds
// exactly the rows the patch names.
// - At once: reference rows are patched in place, so the reference table shows the patch too.
// - Delayed: each element is applied when its row is first read, through the reference table's getter
//   (TryGetFunc); a reference row that was still deferred then gets patched in a fresh copy only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/json_serializer.h"
#include "core/json_serializer_settings.h"
#include "data/i_template_table_loader.h"
#include "data/template_table.h"
#include "data/template_table_json_loader.h"
#include "platform/json/json.h"

namespace qel {

template <class TKey, class TValue>
class TemplateTableJsonPatchLoader final : public ITemplateTableLoader<TKey, TValue> {
  public:
    using typename ITemplateTableLoader<TKey, TValue>::LoadData;
    using typename ITemplateTableLoader<TKey, TValue>::Sink;

    // sourceText, when given, is the text patchJson was parsed from; it only gives error messages their
    // line numbers.
    TemplateTableJsonPatchLoader(const TemplateTable<TKey, TValue>& referenceTable, Json patchJson,
                                 const JsonSerializerSettings& settings, bool delayedLoad,
                                 std::optional<std::string> sourceText = std::nullopt)
        : _referenceTable(referenceTable),
          _patchJson(std::make_shared<const Json>(std::move(patchJson))),
          _settings(std::make_shared<const JsonSerializerSettings>(settings)),
          _delayedLoad(delayedLoad),
          _sourceText(std::move(sourceText)) {}

    void Load(const Sink& sink) override {
        if (_delayedLoad) {
            LoadDelayed(sink);
        } else {
            LoadNow(sink);
        }
    }

    void LoadNow(const Sink& sink) {
        detail::RequireJsonArray(*_patchJson);
        JsonSerializer serializer(*_settings);
        for (size_t i = 0; i < _patchJson->size(); ++i) {
            const Json& element = (*_patchJson)[i];
            const TKey id = detail::JsonElementId<TKey>(element, i, SourceText(), serializer);
            std::shared_ptr<TValue> row = _referenceTable.TryGet(id);
            if (row) {
                serializer.ReadRecord(element, *row, JsonReadMode::Populate);
            } else {
                row = serializer.Deserialize<std::shared_ptr<TValue>>(element);
            }
            sink(id, LoadData(std::move(row)));
        }
    }

    void LoadDelayed(const Sink& sink) {
        detail::RequireJsonArray(*_patchJson);
        JsonSerializer serializer(*_settings);
        for (size_t i = 0; i < _patchJson->size(); ++i) {
            const TKey id = detail::JsonElementId<TKey>((*_patchJson)[i], i, SourceText(), serializer);
            auto getter = _referenceTable.TryGetFunc(id);
            sink(id, LoadData(typename LoadData::Builder(
                         [document = _patchJson, i, settings = _settings, getter = std::move(getter)](TKey) {
                             JsonSerializer rowSerializer(*settings);
                             const Json& element = (*document)[i];
                             if (getter) {
                                 std::shared_ptr<TValue> row = getter();
                                 if (row) {
                                     rowSerializer.ReadRecord(element, *row, JsonReadMode::Populate);
                                     return row;
                                 }
                             }
                             return rowSerializer.Deserialize<std::shared_ptr<TValue>>(element);
                         })));
        }
    }

  private:
    std::string_view SourceText() const { return _sourceText ? std::string_view(*_sourceText) : std::string_view(); }

    const TemplateTable<TKey, TValue>& _referenceTable;
    std::shared_ptr<const Json> _patchJson;
    std::shared_ptr<const JsonSerializerSettings> _settings;
    bool _delayedLoad;
    std::optional<std::string> _sourceText;
};

}  // namespace qel
