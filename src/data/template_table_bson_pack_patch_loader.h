#pragma once

// Reads rows of a packed table file that patch a reference table, as the JSON patch loader does with
// a JSON array (both walk their rows through detail/patch_row_walk.h). The loaded table holds exactly
// the rows the file names.

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "core/json_serializer.h"
#include "core/json_serializer_settings.h"
#include "data/detail/patch_row_walk.h"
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
        const auto header = TemplateTableBsonPackIO<TKey>::LoadHeader(*_stream);
        detail::PatchRowWalk<TKey, TValue> walk(_referenceTable, _settings, _delayedLoad);
        size_t offset = 0;
        for (size_t i = 0; i < header.keys.size(); ++i) {
            const auto length = static_cast<size_t>(header.valueLengths[i]);
            // A deferred row keeps the file's bytes alive; one read at once needs no hold on them.
            auto view = std::make_shared<detail::PackedRowView>(_delayedLoad ? _stream : nullptr,
                                                                header.valueBuf.subspan(offset, length));
            offset += length;
            walk.Row(sink, header.keys[i], [view] { return view->Read(); });
        }
    }

  private:
    const TemplateTable<TKey, TValue>& _referenceTable;
    std::shared_ptr<const std::vector<uint8_t>> _stream;
    std::shared_ptr<const JsonSerializerSettings> _settings;
    bool _delayedLoad;
};

}  // namespace qel
