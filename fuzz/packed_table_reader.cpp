// Packed table files from outside: the header reader must accept a file only when every size in it is
// consistent, and fail otherwise with FormatError before allocating anything from an unchecked size;
// whatever it accepts, its views lie inside the file. Every table of the game must then load the file
// at once or delayed (building each deferred row), or fail with one of the game's own error kinds.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/errors.h"
#include "data/table_list.h"
#include "data/template_table_bson_pack_io.h"
#include "platform/log.h"

namespace {

using namespace qel;

template <class TKey>
bool CheckHeader(std::span<const uint8_t> bytes) {
    try {
        const auto header = TemplateTableBsonPackIO<TKey>::LoadHeader(bytes);
        if (header.keys.size() != header.valueLengths.size()) std::abort();
        size_t total = 0;
        for (const int32_t length : header.valueLengths) {
            if (length < 0) std::abort();
            total += static_cast<size_t>(length);
        }
        if (total != header.valueBuf.size()) std::abort();
        if (header.valueBuf.data() < bytes.data() ||
            header.valueBuf.data() + header.valueBuf.size() > bytes.data() + bytes.size()) {
            std::abort();
        }
        return true;
    } catch (const FormatError&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (platform::Log::SetCapture([](platform::LogOutput, std::string_view) {}), true);
    (void)quiet;
    const std::span<const uint8_t> bytes(data, size);
    CheckHeader<std::string>(bytes);
    if (!CheckHeader<int32_t>(bytes)) return 0;

    const auto file = std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
    for (const bool delayed : {false, true}) {
        for (const TableType* type : TableList::TableTypes()) {
            auto table = type->NewTable();
            try {
                type->LoadTableFromData(*table, std::any(file), delayed);
            } catch (const Error&) {
                if (table->Count() != 0) std::abort();
                continue;
            }
            if (!delayed) continue;
            // Deferred rows are found by the ids of the index.
            for (const int32_t id : TemplateTableBsonPackIO<int32_t>::LoadHeader(bytes).keys) {
                try {
                    (void)table->TryGetValue(id);
                } catch (const Error&) {
                }
            }
        }
    }
    return 0;
}
