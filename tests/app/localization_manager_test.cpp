/*
 * Drives the localization manager with a small made-up table, text assets written by the tests and
 * a recording script hook. Tab-separated lines are first patched into a table directly. Then whole
 * language switches are followed through tables, Nls texts, hook and change event, and finally the
 * language that Init settles on is checked. Nls is process-wide, so the fixture resets it before
 * and after each test.
 */
#include "app/services/localization_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "core/game_event.h"
#include "core/i_game_event_listener.h"
#include "core/nls.h"
#include "data/data_table.h"
#include "data/design_tables.h"
#include "data/localization_info.h"
#include "data/table_type.h"
#include "platform/ui/node.h"

namespace qel {
namespace {

// Covers the field kinds a patch can meet: a single text, a list of texts and a number, which a
// patch must leave alone.
struct Creature : DataTable<Creature> {
    int32_t Id = 0;
    std::string Name;
    std::vector<std::string> Lines;
    int32_t Hp = 0;

    static auto Members() {
        return DeclareRecord<Creature>("Test.Creature", Member("Id", &Creature::Id), Member("Name", &Creature::Name),
                                       Member("Lines", &Creature::Lines), Member("Hp", &Creature::Hp));
    }
};

struct CountingListener final : IGameEventListener {
    int raised = 0;
    void OnEventRaised() override { ++raised; }
};

std::shared_ptr<ITemplateTable<int32_t>> Creatures(const std::string& json) {
    const TableType& type = TableType::Of<Creature>();
    auto table = type.NewTable();
    // Loading is not delayed, so the rows exist before a test patches or reads them.
    type.LoadTableFromData(*table, std::any(json), /*delayedLoad=*/false);
    return table;
}

// The cast is unchecked and valid just for tables made by Creatures. An unknown id gives a null
// pointer.
std::shared_ptr<Creature> Row(const ITemplateTable<int32_t>& table, int32_t id) {
    return std::static_pointer_cast<Creature>(table.TryGetValue(id));
}

class LocalizationManagerTest : public testing::AppTest {
  protected:
    LocalizationManagerTest() {
        Nls::Reset();
        AssetPolicy::Load(R"([{"Category": "App", "KeyPrefix": "App/", "KeySuffix": ""},
                              {"Category": "Localization", "KeyPrefix": "Loc/", "KeySuffix": ".txt"}])");
        // The KeyCode values are the part after the @ in the asset names.
        tables.Load<GameCommon::Data::LocalizationInfo>(
            R"([{"Id": 1, "Language": "English", "IsEnable": true, "Name": "English", "KeyCode": "en"},
                {"Id": 2, "Language": "Korean", "IsEnable": true, "Name": "한국어", "KeyCode": "ko"}])");
        platform::ui::Node& node = platform::ui::Node::Create("Managers");
        auto& resources = node.AddComponent<ResourceManager>(&loader);
        manager = &node.AddComponent<LocalizationManager>(&resources);
        manager->SetLanguageChangedEvent(changed);
        changed->RegisterListener(&listener);
    }
    ~LocalizationManagerTest() override {
        // The listener is declared after the event and so is destroyed before it; unregistering
        // keeps the event from holding a dangling pointer.
        changed->UnregisterListener(&listener);
        Nls::Reset();
    }

    // Takes the task by value to keep it alive while frames are stepped.
    void Run(platform::Task<void> task) {
        ASSERT_TRUE(ui.StepUntil([&] { return task.IsDone(); }, 50));
    }

    testing::DesignTables tables;
    LocalizationManager* manager = nullptr;
    std::shared_ptr<GameEvent> changed = std::make_shared<GameEvent>();
    CountingListener listener;
};

TEST_F(LocalizationManagerTest, PatchingSetsNamedFieldsAndSkipsBadLinesAlone) {
    auto table = Creatures(R"([{"Id": 101, "Name": "박쥐", "Lines": ["a", "b", "c", "d", "e"], "Hp": 3}])");
    // Columns are address, original text and new text. The first address part is not compared with
    // the table, so the "X" line still renames row 101. Repeated list addresses fill the list from
    // its start, and the three given lines replace all five old entries. A backslash followed by n
    // in the file turns into a line break, and the carriage return before the line end is dropped.
    const std::string text =
        "X.101.Name\t박쥐\tBlade\n"
        "Creature.999.Name\t없음\tNobody\n"      // no such row
        "Creature.101.Name\tonly two columns\n"  // too few columns
        "Creature.101\t주소\tShort address\n"    // two address parts
        "Creature.abc.Name\t-\tNot a number\n"
        "Creature.101.Hp\t3\tnot a text field\n"
        "Creature.101.Unknown\t-\tno such field\n"
        "Creature.101.Lines\t-\tOne\\nline break\r\n"
        "Creature.101.Lines\t-\tTwo\n"
        "Creature.101.Lines\t-\tThree\n";
    LocalizationManager::PatchTable(*table, text);
    const auto row = Row(*table, 101);
    EXPECT_EQ(row->Name, "Blade");
    EXPECT_EQ(row->Hp, 3);
    EXPECT_EQ(row->Lines, (std::vector<std::string>{"One\nline break", "Two", "Three"}));
    EXPECT_FALSE(table->TryGetValue(999));
}

TEST_F(LocalizationManagerTest, ALanguageSwitchPatchesTablesLoadsTextsAndRaisesItsEventOnce) {
    auto table = Creatures(R"([{"Id": 101, "Name": "박쥐", "Lines": ["가"]}])");
    LocalizationManager::TableMap map;
    map.Add("CreatureTable", table);
    manager->SetDataTables(map);
    WriteAsset("Loc/CreatureTable@en.txt", "C.101.Name\t박쥐\tBat\nC.101.Lines\t가\tA\n");
    // Lines is left out here on purpose, to show later what a switch does with a field the new
    // language does not list.
    WriteAsset("Loc/CreatureTable@ko.txt", "C.101.Name\t박쥐\t박쥐\n");  // fewer fields than English
    WriteAsset("Loc/NlsString@en.txt", "알림\tNotice\n");
    WriteAsset("Loc/NlsString@ko.txt", "알림\t알림\n");
    std::vector<std::pair<LanguageCode, bool>> scripts;
    // The co_return makes this lambda a coroutine, which is how it yields the Task the hook must
    // return.
    manager->SetScriptLanguageHook([&scripts](LanguageCode language, bool force) -> platform::Task<void> {
        scripts.emplace_back(language, force);
        co_return;
    });

    Run(manager->SetLanguage(LanguageCode::Korean, /*forceReloadNls=*/true));
    Run(manager->SetLanguage(LanguageCode::English, false));
    EXPECT_EQ(Nls::Str("알림"), "Notice");
    EXPECT_EQ(Row(*table, 101)->Name, "Bat");
    EXPECT_EQ(listener.raised, 2);

    // Returns before the hook as well: four calls to SetLanguage leave three entries in scripts.
    Run(manager->SetLanguage(LanguageCode::English, false));  // the same language: nothing
    EXPECT_EQ(listener.raised, 2);

    // The Korean file is patched over the English state, not over the original rows. Name is
    // listed and changes back, while Lines is not and stays "A" instead of returning to "가".
    Run(manager->SetLanguage(LanguageCode::Korean, false));
    EXPECT_EQ(Row(*table, 101)->Name, "박쥐");
    EXPECT_EQ(Row(*table, 101)->Lines, std::vector<std::string>{"A"}) << "unlisted fields keep the English text";
    EXPECT_EQ(Nls::Str("알림"), "알림");
    EXPECT_EQ(listener.raised, 3);
    EXPECT_EQ(manager->CurrentLanguageCode(), LanguageCode::Korean);
    EXPECT_EQ(scripts,
              (std::vector<std::pair<LanguageCode, bool>>{
                  {LanguageCode::Korean, true}, {LanguageCode::English, false}, {LanguageCode::Korean, false}}));
}

// A null initializer and one that reports None are treated alike: both load the English text
// stored under the App prefix.
TEST_F(LocalizationManagerTest, InitWithoutALanguageEndsInEnglishFromTheApplicationTable) {
    WriteAsset("App/Localization/NlsString@en.txt", "에러\tError\n");
    struct Fixed final : ILocaleInitializer {
        LanguageCode language;
        explicit Fixed(LanguageCode l) : language(l) {}
        LanguageCode CurrentLanguageCode() const override { return language; }
    };
    const Fixed none(LanguageCode::None);
    // The casts give both entries one type, without which the braced list could not be deduced.
    for (const ILocaleInitializer* initializer :
         {static_cast<const ILocaleInitializer*>(nullptr), static_cast<const ILocaleInitializer*>(&none)}) {
        // Drops the texts of the previous round, so "Error" must have been loaded again.
        Nls::Reset();
        Run(manager->Init(initializer));
        EXPECT_EQ(manager->CurrentLanguageCode(), LanguageCode::English);
        EXPECT_EQ(Nls::CurrentLanguageCode(), LanguageCode::English);
        EXPECT_EQ(Nls::Str("에러"), "Error");
    }

    // The global manager takes over the first one's language without loading anything.
    const Fixed korean(LanguageCode::Korean);
    // Earlier Init calls may have raised the event, so the count is compared with its value at
    // this point and not with 0.
    const int before = listener.raised;
    Run(manager->Init(&korean));
    EXPECT_EQ(manager->CurrentLanguageCode(), LanguageCode::Korean);
    EXPECT_EQ(listener.raised, before);
}

}  // namespace
}  // namespace qel
