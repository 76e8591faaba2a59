#pragma once

// The sample game's files in the source tree's content/ folder, read as the game reads them. Free of
// the test framework, so the benchmarks read the same files the same way.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/data_loader.h"

namespace qel::testing {

inline std::filesystem::path SampleContent() {
    return std::filesystem::path(QEL_SOURCE_DIR) / "content";
}

// The whole file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// content/tables/<name>.json.
inline std::string ReadSampleTable(const std::string& name) {
    return ReadFile(SampleContent() / "tables" / (name + ".json"));
}

// A design-data loader's provider over content/tables: a table without a file is no datum.
inline DataLoader::Datum SampleTableDatum(const std::string& dataName) {
    const std::filesystem::path file = SampleContent() / "tables" / (dataName + ".json");
    if (!std::filesystem::exists(file)) return {};
    return ReadFile(file);
}

}  // namespace qel::testing
