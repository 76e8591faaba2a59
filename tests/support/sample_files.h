#pragma once

// The sample game's files in the source tree's content/ folder, read as the game reads them, and the
// tables a battle reads loaded from them. Free of the test framework, so the benchmarks read the same
// files the same way.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/character.h"
#include "data/data_loader.h"
#include "data/design_tables.h"
#include "data/emblem.h"
#include "data/monster.h"
#include "data/skill.h"
#include "data/status_effect.h"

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

// The rows a battle reads: status effects (with their stack-down lists), skills, emblems, monsters
// and characters.
inline void LoadSampleBattleTables(DesignTables& tables) {
    using namespace GameCommon::Data;  // NOLINT(google-build-using-namespace): the record types
    tables.Load<StatusEffect>(ReadSampleTable("StatusEffectTable"));
    StatusEffect::FillStackDownAt();
    tables.Load<Skill>(ReadSampleTable("SkillTable"));
    tables.Load<Emblem>(ReadSampleTable("EmblemTable"));
    tables.Load<Monster>(ReadSampleTable("MonsterTable"));
    tables.Load<Character>(ReadSampleTable("CharacterTable"));
}

}  // namespace qel::testing
