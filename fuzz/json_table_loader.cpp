// Design-table JSON text from outside: every table of the game must load it at once or delayed (the
// delayed mode reads the ids and line numbers; its rows build as the at-once mode reads them), or fail
// with one of the game's own error kinds and leave the table empty. The patch loader must do the same
// over a small reference table, and each patched or new row must build or fail the same way.
// The first byte picks one reader and the mode (its high bit: delayed), the rest is the text, so an
// input costs one load instead of one per table.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "core/json_helper.h"
#include "data/table_list.h"
#include "data/template_table.h"
#include "data/template_table_json_loader.h"
#include "data/template_table_json_patch_loader.h"
#include "platform/log.h"

namespace {

using namespace qel;

// A row with the shapes the design tables use, for the patch loader.
struct FuzzRow {
    int32_t Id = 0;
    std::string Name;
    std::vector<int32_t> Values;
    std::optional<std::string> Note;
    static auto Members() {
        return DeclareRecord<FuzzRow>("Fuzz.FuzzRow", Member("Id", &FuzzRow::Id), Member("Name", &FuzzRow::Name),
                                      Member("Values", &FuzzRow::Values), Member("Note", &FuzzRow::Note));
    }
};

void LoadTable(const TableType& type, const std::string& text, bool delayed) {
    auto table = type.NewTable();
    try {
        type.LoadTableFromData(*table, std::any(text), delayed);
    } catch (const Error&) {
        if (table->Count() != 0) std::abort();
    }
}

void PatchRows(const std::string& text, bool delayed) {
    TemplateTable<int32_t, FuzzRow> reference;
    TemplateTableJsonLoader<int32_t, FuzzRow> base(R"([{"Id": 1, "Name": "one"}, {"Id": 2}])",
                                                   JsonHelper::DeserializerSettings(), false);
    reference.Load(base);
    TemplateTable<int32_t, FuzzRow> patched;
    try {
        TemplateTableJsonPatchLoader<int32_t, FuzzRow> loader(reference, platform::json::Parse(text),
                                                              JsonHelper::DeserializerSettings(), delayed, text);
        patched.Load(loader);
    } catch (const Error&) {
        if (patched.Count() != 0) std::abort();
        return;
    }
    for (const auto& [id, row] : patched) {
        (void)id;
        (void)row;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (platform::Log::SetCapture([](platform::LogOutput, std::string_view) {}), true);
    (void)quiet;
    if (size == 0) return 0;
    const auto& types = TableList::TableTypes();
    const bool delayed = (data[0] & 0x80) != 0;
    const size_t pick = (data[0] & 0x7F) % (types.size() + 1);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (pick < types.size()) {
        LoadTable(*types[pick], text, delayed);
        return 0;
    }
    try {
        PatchRows(text, delayed);
    } catch (const Error&) {
        // A deferred patch row that does not read.
    }
    return 0;
}
