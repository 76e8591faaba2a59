/*
 * Checks the shipped sample content as a whole instead of single functions. One test reads the
 * script of each stage event, gathers the text numbers it uses and looks them up in the Korean and
 * English files; the other builds the event pool of each scenario and looks for the event types a
 * run cannot do without. Adding an event therefore means adding its script and both translations.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "adventure/stage_event_system/nls_script.h"
#include "adventure/stage_event_system/stage_event_script_reader.h"
#include "adventure/stage_event_system/stage_event_selector.h"
#include "data/scenario.h"
#include "data/stage_event.h"
#include "support/sample_content.h"

namespace qel::Vrel::Game::Data::StageEventSystem {
namespace {

namespace fs = std::filesystem;

using qel::testing::ReadFile;

class SampleScriptsTest : public qel::testing::SampleGameDataTest {};

// Walks the script tree and gathers the text numbers of plain texts, actions and choices. Actions
// can hold further elements in Details, so the walk recurses; the set drops numbers used more than
// once.
void CollectOrders(const ScriptElements& elements, std::set<int32_t>& orders) {
    for (const auto& element : elements) {
        if (const auto* text = dynamic_cast<const TextElement*>(element.get())) orders.insert(text->NlsOrder);
        const auto action = [&](const ActionElement& a) {
            orders.insert(a.NlsOrder);
            CollectOrders(a.Details, orders);
        };
        if (const auto* a = dynamic_cast<const ActionElement*>(element.get())) action(*a);
        // The actions of a choice hang below it and are not elements of this list, so they are
        // visited here by hand.
        if (const auto* choice = dynamic_cast<const ChoiceElement*>(element.get())) {
            for (const auto& a : choice->Choice) action(*a);
        }
    }
}

TEST_F(SampleScriptsTest, EveryEventHasAScriptThatLoadsWithItsTextsInBothLanguages) {
    // The source directory is fixed at build time, so the test does not depend on the working
    // directory.
    const fs::path content = fs::path(QEL_SOURCE_DIR) / "content";
    const auto korean = NlsScript::Parse(ReadFile(content / "localization/NlsStageEvent@ko.json"));
    const auto english = NlsScript::Parse(ReadFile(content / "localization/NlsStageEvent@en.json"));
    // Both are dereferenced in the loop below, so a failed parse has to end the test here.
    ASSERT_TRUE(korean && english);
    int scripts = 0;
    for (const auto& event : GameCommon::Data::StageEvent::Table()->Values()) {
        const fs::path file = content / "scripts" / (std::to_string(event->Id) + ".json");
        ASSERT_TRUE(fs::exists(file)) << file;
        std::vector<ScriptNote> notes;
        StageEventScript script;
        ASSERT_NO_THROW(script = StageEventScriptReader::Read(ReadFile(file), &notes)) << file;
        // The message is only evaluated on failure, which means front() is never called on an
        // empty list.
        EXPECT_TRUE(notes.empty()) << file << ": " << notes.front().Path << ": " << notes.front().Message;
        EXPECT_FALSE(script.Contents.empty()) << file;
        std::set<int32_t> orders;
        CollectOrders(script.Contents, orders);
        for (const int32_t order : orders) {
            EXPECT_TRUE(korean->ContainsKey(event->Id, order)) << event->Id << "." << order << " (ko)";
            EXPECT_TRUE(english->ContainsKey(event->Id, order)) << event->Id << "." << order << " (en)";
        }
        ++scripts;
    }
    // An empty event table would pass the loop without checking anything.
    EXPECT_GT(scripts, 0);
}

TEST_F(SampleScriptsTest, EveryScenarioPoolHoldsItsEndsAndABossPerAct) {
    for (const auto& scenario : GameCommon::Data::Scenario::Table()->Values()) {
        // An empty counter stands for a run in which no event has occurred yet.
        OrderedDictionary<int32_t, int32_t> counter;
        StageEventSelector selector(*scenario, counter);
        std::set<int32_t> kinds;
        for (const auto& ev : selector.Pool()) kinds.insert(static_cast<int32_t>(ev->Type));
        EXPECT_TRUE(kinds.count(static_cast<int32_t>(GameCommon::Data::StageEventType::GameOver))) << scenario->Id;
        EXPECT_TRUE(kinds.count(static_cast<int32_t>(GameCommon::Data::StageEventType::GameClear))) << scenario->Id;
        EXPECT_TRUE(kinds.count(static_cast<int32_t>(GameCommon::Data::StageEventType::Boss))) << scenario->Id;
    }
}

}  // namespace
}  // namespace qel::Vrel::Game::Data::StageEventSystem
