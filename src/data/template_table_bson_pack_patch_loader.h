#pragma once

// Reads rows of a packed table file that patch a reference table, as the JSON patch loader does with
// a JSON array: a reference row gets the members the row's document holds, an id the reference table
// lacks becomes a new row. The loaded table holds exactly the rows the file names.

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "core/json_serializer.h"
#include "core/json_serializer_settings.h"
#include "data/i_template_table_loader.h"
#include "data/template_table.h"
#include "data/template_table_bson_pack_loader.h"

namespace qel {

template <class TKey, class TValue>
class TemplateTableBsonPackPatchLoader final : public ITemplateTableLoader<TKey, TValue> {
  public:
    using typename ITemplateTableLoader<TKey, TValue>::LoadData;
    using typename ITemplateTableLoader<TKey, TValue>::Sink;

    TemplateTableBsonPackPatchLoader(const TemplateTable<TKey, TValue>& referenceTable,
                                     std::shared_ptr<const std::vector<uint8_t>> stream,
                                     const JsonSerializerSettings& settings, bool delayedLoad)
        : _referenceTable(referenceTable),
          _stream(std::move(stream)),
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
        const auto header = TemplateTableBsonPackIO<TKey>::LoadHeader(*_stream);
        JsonSerializer serializer(*_settings);
        size_t offset = 0;
        for (size_t i = 0; i < header.keys.size(); ++i) {
            const auto length = static_cast<size_t>(header.valueLengths[i]);
            detail::PackedRowView view(nullptr, header.valueBuf.subspan(offset, length));
            offset += length;
            const Json document = view.Read();
            std::shared_ptr<TValue> row = _referenceTable.TryGet(header.keys[i]);
            if (row) {
                serializer.ReadRecord(document, *row, JsonReadMode::Populate);
            } else {
                row = serializer.Deserialize<std::shared_ptr<TValue>>(document);
            }
            sink(header.keys[i], LoadData(std::move(row)));
        }
    }

    void LoadDelayed(const Sink& sink) {
        const auto header = TemplateTableBsonPackIO<TKey>::LoadHeader(*_stream);
        size_t offset = 0;
        for (size_t i = 0; i < header.keys.size(); ++i) {
            const auto length = static_cast<size_t>(header.valueLengths[i]);
            auto view = std::make_shared<detail::PackedRowView>(_stream, header.valueBuf.subspan(offset, length));
            offset += length;
            auto getter = _referenceTable.TryGetFunc(header.keys[i]);
            sink(header.keys[i],
                 LoadData(typename LoadData::Builder([view, settings = _settings, getter = std::move(getter)](TKey) {
                     JsonSerializer serializer(*settings);
                     const Json document = view->Read();
                     if (getter) {
                         std::shared_ptr<TValue> row = getter();
                         if (row) {
                             serializer.ReadRecord(document, *row, JsonReadMode::Populate);
                             return row;
                         }
                     }
                     return serializer.Deserialize<std::shared_ptr<TValue>>(document);
                 })));
        }
    }

  private:
    const TemplateTable<TKey, TValue>& _referenceTable;
    std::shared_ptr<const std::vector<uint8_t>> _stream;
    std::shared_ptr<const JsonSerializerSettings> _settings;
    bool _delayedLoad;
};

}  // namespace qel
