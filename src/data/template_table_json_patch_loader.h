#pragma once

// Reads rows that patch the rows of a reference table from the elements of a parsed JSON array (ids in
// "Id"), as detail/patch_row_walk.h patches them, at once or delayed. The loaded table holds exactly
// the rows the patch names.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/json_serializer.h"
#include "core/json_serializer_settings.h"
#include "data/detail/patch_row_walk.h"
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
        detail::RequireJsonArray(*_patchJson);
        detail::PatchRowWalk<TKey, TValue> walk(_referenceTable, _settings, _delayedLoad);
        for (size_t i = 0; i < _patchJson->size(); ++i) {
            const TKey id = detail::JsonElementId<TKey>((*_patchJson)[i], i, SourceText(), walk.Serializer());
            walk.Row(sink, id, [document = _patchJson, i]() -> const Json& { return (*document)[i]; });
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
