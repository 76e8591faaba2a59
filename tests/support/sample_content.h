#pragma once

// The sample game in the source tree's content/ folder, loaded as the game loads it, for the tests
// that check the shipped content itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/character.h"
#include "data/design_tables.h"
#include "data/emblem.h"
#include "data/game_data_loader.h"
#include "data/monster.h"
#include "data/skill.h"
#include "data/status_effect.h"
#include "data/table_list.h"
#include "data/table_type.h"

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

// A suite with every design table of the sample content loaded by the game's own loader (a table
// without a file is no datum), and every table unloaded after the suite.
class SampleGameDataTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        loader = new GameDataLoader();
        loader->OnLoad = [](const std::string& dataName) -> DataLoader::Datum {
            const std::filesystem::path file = SampleContent() / "tables" / (dataName + ".json");
            if (!std::filesystem::exists(file)) return {};
            return ReadFile(file);
        };
        ASSERT_TRUE(loader->Load(/*delayedLoad=*/false));
    }
    static void TearDownTestSuite() {
        for (const TableType* type : TableList::TableTypes()) type->StoreTable(nullptr);
        delete loader;
        loader = nullptr;
    }

    static inline GameDataLoader* loader = nullptr;
};

}  // namespace qel::testing
