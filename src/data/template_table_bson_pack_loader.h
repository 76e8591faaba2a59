#pragma once

// Reads a whole table from a packed table file (template_table_bson_pack_io.h): the ids come from the
// index, each row from its BSON document, read like a JSON row (dates as local time).
// - At once: rows are read in index order as the table pulls them.
// - Delayed: each row is read the first time the table is asked for it. A row's view closes after
//   its first read, so reading it again (after a failure, or through a getter) fails.

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "core/json_serializer.h"
#include "core/json_serializer_settings.h"
#include "data/i_template_table_loader.h"
#include "data/template_table_bson_pack_io.h"
#include "platform/json/bson_reader.h"

namespace qel {

namespace detail {

// One row's document inside the packed file's bytes; readable once.
class PackedRowView {
  public:
    PackedRowView(std::shared_ptr<const std::vector<uint8_t>> file, std::span<const uint8_t> view)
        : _file(std::move(file)), _view(view) {}

    Json Read() {
        if (_closed) throw InvalidOperationError("Cannot access a closed Stream.");
        _closed = true;
        platform::json::BsonReadOptions options;
        options.dateTimeKind = DateTimeKind::Local;
        Json document = platform::json::ReadBson(_view, options);
        _file.reset();
        return document;
    }

  private:
    std::shared_ptr<const std::vector<uint8_t>> _file;  // keeps the bytes alive for a deferred row
    std::span<const uint8_t> _view;
    bool _closed = false;
};

}  // namespace detail

template <class TKey, class TValue>
class TemplateTableBsonPackLoader final : public ITemplateTableLoader<TKey, TValue> {
  public:
    using typename ITemplateTableLoader<TKey, TValue>::LoadData;
    using typename ITemplateTableLoader<TKey, TValue>::Sink;

    TemplateTableBsonPackLoader(std::shared_ptr<const std::vector<uint8_t>> stream,
                                const JsonSerializerSettings& settings, bool delayedLoad)
        : _stream(std::move(stream)),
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
            sink(header.keys[i], LoadData(serializer.Deserialize<std::shared_ptr<TValue>>(view.Read())));
        }
    }

    void LoadDelayed(const Sink& sink) {
        const auto header = TemplateTableBsonPackIO<TKey>::LoadHeader(*_stream);
        size_t offset = 0;
        for (size_t i = 0; i < header.keys.size(); ++i) {
            const auto length = static_cast<size_t>(header.valueLengths[i]);
            auto view = std::make_shared<detail::PackedRowView>(_stream, header.valueBuf.subspan(offset, length));
            offset += length;
            sink(header.keys[i], LoadData(typename LoadData::Builder([view, settings = _settings](TKey) {
                     JsonSerializer serializer(*settings);
                     return serializer.Deserialize<std::shared_ptr<TValue>>(view->Read());
                 })));
        }
    }

  private:
    std::shared_ptr<const std::vector<uint8_t>> _stream;
    std::shared_ptr<const JsonSerializerSettings> _settings;
    bool _delayedLoad;
};

}  // namespace qel
