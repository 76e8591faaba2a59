// Translation tables are downloaded text. Parsing must never crash; the only failure is a
// duplicate key, which leaves the table as it was; every text it yields is valid UTF-8 and can
// be used as a format without bringing its caller down.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/utf16.h"
#include "core/translation_table.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (qel::platform::Log::SetCapture([](qel::platform::LogOutput, std::string_view) {}), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    qel::TranslationTable table;
    table.LoadTableFromText("base\tBASE\n");
    const auto before = table.Table();
    try {
        table.LoadTableFromText(text);
    } catch (const qel::DuplicateKeyError&) {
        if (table.Table() != before) std::abort();
        return 0;
    }

    qel::TranslationTable again;
    again.LoadTableFromText(text);
    if (again.Table() != table.Table()) std::abort();

    for (const auto& [hash, value] : table.Table()) {
        if (hash < 0) std::abort();
        if (qel::SanitizeUtf8(value) != value) std::abort();
    }
    // Each line's key, looked up and used as a format with one argument.
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find_first_of("\r\n", pos);
        const std::string_view line =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        const std::string key = qel::TranslationTable::UnescapeString(line.substr(0, line.find('\t')));
        (void)table.Str(key);
        (void)table.TryFormat(key, 42);
    }
    return 0;
}
