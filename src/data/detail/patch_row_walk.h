#pragma once

// What the JSON and the packed patch loaders share once they have a row's id and a way to its
// document: the delayed/now switch and the patch of one row. A reference row of that id gets the
// members the document holds and keeps the others; an id the reference table lacks becomes a new row
// read from the document alone.
// - At once: the reference row is patched in place, so the reference table shows the patch too.
// - Delayed: the document is read and applied when the row is first read, through the reference
//   table's getter (TryGetFunc); a reference row that was still deferred then gets patched in a fresh
//   copy only.

#include <memory>
#include <utility>

#include "core/json_serializer.h"
#include "core/json_serializer_settings.h"
#include "data/i_template_table_loader.h"
#include "data/template_table.h"

namespace qel::detail {

template <class TKey, class TValue>
class PatchRowWalk {
  public:
    using LoadData = TemplateTableLoadData<TKey, TValue>;
    using Sink = typename ITemplateTableLoader<TKey, TValue>::Sink;

    PatchRowWalk(const TemplateTable<TKey, TValue>& referenceTable, std::shared_ptr<const JsonSerializerSettings> settings,
                 bool delayedLoad)
        : _referenceTable(referenceTable),
          _settings(std::move(settings)),
          _serializer(*_settings),
          _delayedLoad(delayedLoad) {}

    // The serializer of rows read at once, for the loaders' own reads (ids) in the same walk.
    JsonSerializer& Serializer() { return _serializer; }

    // Hands the row of id to sink. document() gives the row's document (a Json or a reference to one
    // that lives as long as the builder); it is called once, now or when the row is first read.
    template <class Document>
    void Row(const Sink& sink, TKey id, Document document) {
        if (!_delayedLoad) {
            decltype(auto) json = document();
            sink(id, LoadData(Patch(_referenceTable.TryGet(id), json, _serializer)));
            return;
        }
        sink(id, LoadData(typename LoadData::Builder(
                     [document = std::move(document), settings = _settings,
                      getter = _referenceTable.TryGetFunc(id)](TKey) mutable {
                         JsonSerializer serializer(*settings);
                         decltype(auto) json = document();
                         return Patch(getter ? getter() : nullptr, json, serializer);
                     })));
    }

  private:
    static std::shared_ptr<TValue> Patch(std::shared_ptr<TValue> row, const Json& document, JsonSerializer& serializer) {
        if (row) {
            serializer.ReadRecord(document, *row, JsonReadMode::Populate);
            return row;
        }
        return serializer.Deserialize<std::shared_ptr<TValue>>(document);
    }

    const TemplateTable<TKey, TValue>& _referenceTable;
    std::shared_ptr<const JsonSerializerSettings> _settings;
    JsonSerializer _serializer;
    bool _delayedLoad;
};

}  // namespace qel::detail
