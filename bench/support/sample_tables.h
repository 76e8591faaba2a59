#pragma once

// The sample content's design tables as the benchmarks load them: through the game's own loader, or
// as texts scaled up and encrypted the way the asset directory holds them. Header only: every
// bench/*.cpp is a benchmark program of its own.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json_helper.h"
#include "core/table_data_encryptor.h"
#include "data/game_data_loader.h"
#include "platform/json/json.h"
#include "platform/log.h"
#include "support/sample_files.h"

namespace qel::bench {

// The game's log says nothing while a benchmark runs.
inline void QuietLog() {
    static const bool quiet = (platform::Log::SetCapture([](platform::LogOutput, std::string_view) {}), true);
    (void)quiet;
}

// Every design table of the sample content, loaded once by the game's loader (a table without a file is
// no datum) and kept for the program's life.
inline const GameDataLoader& SampleGameData() {
    static const auto loader = [] {
        QuietLog();
        auto made = std::make_unique<GameDataLoader>();
        made->OnLoad = testing::SampleTableDatum;
        made->Load(/*delayedLoad=*/false);
        return made;
    }();
    return *loader;
}

// A table's rows repeated `scale` times; the copies get ids of their own, above every id of the sample,
// and keep the sample's references.
inline std::string ScaleRows(const std::string& text, int scale) {
    if (scale == 1) return text;
    using platform::json::Json;
    const Json rows = platform::json::Parse(text);
    if (!rows.is_array()) return text;
    Json scaled = Json::array();
    for (int copy = 0; copy < scale; ++copy) {
        int index = 0;
        for (Json row : rows) {
            if (copy > 0 && row.is_object() && row.contains("Id")) row["Id"] = 1'500'000'000 + copy * 100'000 + index;
            scaled.push_back(std::move(row));
            ++index;
        }
    }
    return platform::json::Dump(scaled);
}

struct ScaledTable {
    // The data name: the file's stem.
    std::string name;
    std::string plain;
    std::string encrypted;
};

// Every table of the content (content/tables/*.json, line comments removed) with its rows repeated
// `scale` times, and encrypted as the asset directory holds it.
inline std::vector<ScaledTable> ScaledSampleTables(const TableDataEncryptor& encryptor, int scale) {
    std::vector<ScaledTable> tables;
    for (const auto& entry : std::filesystem::directory_iterator(testing::SampleContent() / "tables")) {
        if (entry.path().extension() != ".json") continue;
        std::string text = ScaleRows(JsonHelper::RemoveLineComment(testing::ReadFile(entry.path())), scale);
        auto cipher = encryptor.Encrypt(text);
        if (!cipher) throw std::runtime_error("the content does not encrypt");
        tables.push_back({entry.path().stem().string(), std::move(text), std::move(*cipher)});
    }
    return tables;
}

}  // namespace qel::bench
