// The information dialogs: the character of a run with its stats, emblems, skills and fate goods, each
// opening its details, and the monster information.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adventure/adventure_context.h"
#include "battle/trained_stats.h"
#include "data/character.h"
#include "data/design_tables.h"
#include "data/emblem.h"
#include "data/goods.h"
#include "data/monster.h"
#include "data/skill.h"
#include "data/value.h"
#include "ui/dialog_fixture.h"
#include "ui/dialogs/character_info_dialog.h"
#include "ui/dialogs/monster_info_dialog.h"

namespace qel {
namespace {

namespace GD = GameCommon::Data;
namespace GM = GameCommon::Model;
namespace ui = platform::ui;

// The comparison returns an empty text on a match. A mismatch is reported with ADD_FAILURE, which
// lets the test go on, so one run can show several differing screens. The name "monster_info"
// stands for monster_info.txt in the golden folder of these tests.
void ExpectInfoGolden(const std::string& screen, const std::string& name) {
    const std::string difference = platform::term::CompareWithGolden(
        screen, std::filesystem::path(QEL_SOURCE_DIR) / "tests/ui_info/golden" / (name + ".txt"));
    if (!difference.empty()) ADD_FAILURE() << difference;
}

// A plain substring search over the screen text, so the words looked for must stand together on
// one line; text broken by a wrap is not found.
bool Shows(const std::string& screen, const std::string& text) {
    return screen.find(text) != std::string::npos;
}

// Sets up a small set of design tables and one run that refers to them, then opens dialogs on that
// run. Tests change the tables or the run before opening, since the dialog is filled from both.
class InfoDialogsTest : public testing::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Registered before any test body runs, because the dialogs are opened from these
        // templates.
        RegisterInfoDialogTemplates();
        // The doubled braces in the first description are an escape: after formatting, the screen
        // must show {기본} with single braces and not treat it as a placeholder.
        tables.Load<GD::Value>(R"([
            {"Id": 1010101, "Name": "공격력", "Desc": "적에게 주는 {{기본}} 피해."},
            {"Id": 1010102, "Name": "방어력", "Desc": "받는 피해를 줄인다."},
            {"Id": 1010103, "Name": "치명타 확률", "Desc": "치명타가 나올 확률."},
            {"Id": 1010105, "Name": "체력", "Desc": "쓰러지기까지 남은 힘."},
            {"Id": 1010107, "Name": "회피 확률", "Desc": "공격을 피할 확률."}])");
        tables.Load<GD::Character>(R"([{"Id": 1060001, "Name": "떠돌이 기사", "Class": "Warrior"}])");
        // Two emblems with different numbers of levels, three and two, and one effect per tier, so
        // the details have a distinct text for every level.
        tables.Load<GD::Emblem>(R"([
            {"Id": 1040001, "Name": "용맹의 문장", "MaxLevel": 3, "Target": "Ally",
             "Text": "전투를 시작할 때 힘을 얻는다.", "LevelText": "{Prob} 확률로 힘 {StackCount}",
             "Effects": [{"At": "Start", "Prob": 1, "Tier": 1, "StatusEffect": "S:1020016:1"},
                         {"At": "Start", "Prob": 1, "Tier": 2, "StatusEffect": "S:1020016:2"},
                         {"At": "Start", "Prob": 1, "Tier": 3, "StatusEffect": "S:1020016:3"}]},
            {"Id": 1040002, "Name": "가시 갑옷", "MaxLevel": 2, "Target": "Enemy",
             "Text": "맞을 때마다 가시가 찌른다.", "LevelText": "{Prob} 확률로 출혈 {StackCount}",
             "Effects": [{"At": "EveryTurn", "Prob": 0.5, "Tier": 1, "StatusEffect": "S:1020002:1"},
                         {"At": "EveryTurn", "Prob": 0.5, "Tier": 2, "StatusEffect": "S:1020002:2"}]}])");
        tables.Load<GD::Skill>(R"([
            {"Id": 1030001, "Name": "베기", "Grade": "Common", "Text": "적에게 {Effect:N}의 피해를 준다.",
             "Effects": [{"Type": "Attack", "FactorType": "Attack", "BaseFactor": 1.0, "Target": "Enemy"}]},
            {"Id": 1030002, "Name": "방패 막기", "Grade": "Uncommon", "Count": 2, "CountGradeFactor": 1,
             "Text": "방어를 얻는다."}])");
        // Looked up after the character table is loaded; before that the row would not be there to
        // find.
        run.Display = GD::Character::Table()->TryGet(1060001);
        // The attack of 24 comes back in the skill details, where it is multiplied by the skill's
        // base factor.
        run.Values.Set(GD::Value::TableId::Attack, {24});
        run.Values.Set(GD::Value::TableId::Defense, {5});
        run.Values.Set(GD::Value::TableId::CriticalChance, {12});
        run.Values.Set(GD::Value::TableId::DodgeChance, {5});
        // Held in this order; the emblem order sorts by tier, the skill order by sort order, and rows the
        // tables lack are left out.
        run.Emblems.Set(1040001, {1, 1, 1});
        // This id has no row in the emblem table, just as 1039999 has none in the skill table.
        // Both stand between valid entries, so leaving them out must not disturb the neighbours.
        run.Emblems.Set(1049999, {3, 3, 0});
        run.Emblems.Set(1040002, {2, 2, 2});
        run.Skills.Set(1030002, {2, 3, 1});
        run.Skills.Set(1039999, {0, 1, 1});
        run.Skills.Set(1030001, {1, 1, 0});
    }

    // Opens the dialog on the fixture's run and lets half a second pass before returning. The cast
    // gives null if another kind of dialog was opened, so callers assert the result before using
    // it. The handle is kept for closing and is replaced by the next call.
    CharacterInfoDialog* OpenCharacter() {
        handle = CharacterInfoDialog::Open(run);
        ui.StepSeconds(0.5);
        return dynamic_cast<CharacterInfoDialog*>(handle->Dialog());
    }
    // Takes a path relative to the dialog. It returns a reference and so has no way to report a
    // missing node except by throwing, which fails the test and names the path.
    ui::Node& Find(UiDialog& dialog, const std::string& path) {
        ui::Node* node = dialog.GetNode().Find(path);
        if (node == nullptr) throw std::runtime_error("no node " + path);
        return *node;
    }
    // Resolves the relative path to the node's full path, clicks there and waits for the result to
    // appear. The assertion ends just this helper when a click fails; the calling test continues.
    void Click(UiDialog& dialog, const std::string& path) {
        ASSERT_TRUE(ui.Click(Find(dialog, path).Path()).clicked) << path;
        ui.StepSeconds(0.5);
    }

    testing::DesignTables tables;
    Vrel::Game::AdventureContext run;
    std::shared_ptr<UiDialog::Handle> handle;
};

TEST_F(InfoDialogsTest, CharacterInfoShowsTheRunWithoutRowsTheTablesLack) {
    CharacterInfoDialog* dialog = OpenCharacter();
    ASSERT_NE(dialog, nullptr);
    ExpectInfoGolden(term.ScreenText(), "character_info");
    std::vector<std::string> emblems;
    // Collects the card names in child order, so the comparison covers both which emblems are
    // shown and how they are sorted.
    for (ui::Node* card : Find(*dialog, "Lists/Emblems/Root").Children()) emblems.push_back(card->Name());
    // Tier 2 comes before tier 1, although 1040001 was added first.
    EXPECT_EQ(emblems, (std::vector<std::string>{"Emblem1040002", "Emblem1040001"}));
    // Sort order 1 comes before 2, the reverse of the order in which the two skills were added.
    EXPECT_EQ(dialog->_skillView->Shown(), (std::vector<int32_t>{1030001, 1030002}));
}

// Proves that the cut to eight happens before the sorting. If the ten skills were sorted first,
// the cards would show 10 down to 3 and not 8 down to 1.
TEST_F(InfoDialogsTest, SkillCardsTakeTheFirstHeldSkillsThenSortThem) {
    std::string rows = "[";
    for (int i = 1; i <= 10; ++i)
        rows += std::string(i > 1 ? "," : "") + R"({"Id": )" + std::to_string(1030100 + i) + R"(, "Name": "S)" +
                std::to_string(i) + R"(", "Grade": "Common"})";
    tables.Load<GD::Skill>(rows + "]");
    // Drops the skills from SetUp(), which would otherwise be held first and take part in the cut.
    run.Skills.Clear();
    // Held 1 to 10 with falling sort orders: the eight cards take 1 to 8 and show them as 8 to 1.
    for (int i = 1; i <= 10; ++i) run.Skills.Set(1030100 + i, {11 - i, 1, 0});
    CharacterInfoDialog* dialog = OpenCharacter();
    ASSERT_NE(dialog, nullptr);
    std::vector<int32_t> expected;
    for (int i = 8; i >= 1; --i) expected.push_back(1030100 + i);
    EXPECT_EQ(dialog->_skillView->Shown(), expected);
}

TEST_F(InfoDialogsTest, EveryEntryOpensItsDetails) {
    // Added before the dialog opens, so that a first fate card exists to be clicked. The parse
    // result is dereferenced directly, so the text has to be valid goods.
    run.FateGoods.push_back(*GD::GoodsConverter::TryParse("K:1030001:1"));
    CharacterInfoDialog* dialog = OpenCharacter();
    ASSERT_NE(dialog, nullptr);

    // A stat: the value row's texts through the formatter.
    Click(*dialog, "Stats/Attack");
    EXPECT_TRUE(Shows(term.ScreenText(), "적에게 주는 {기본} 피해.")) << term.ScreenText();
    // Leaves the details and returns to the character dialog, which has to be in front again for
    // the next click.
    term.PressEscape();
    ui.StepSeconds(0.5);

    // An emblem: one card per level, the held one marked as current.
    Click(*dialog, "Lists/Emblems/Root/Emblem1040002");
    ExpectInfoGolden(term.ScreenText(), "emblem_info");
    term.PressEscape();
    ui.StepSeconds(0.5);

    // A skill and a fate goods: the reward card with the run's values.
    Click(*dialog, "Lists/Skills/Skill1");
    // The placeholder is filled from the run: base factor 1.0 times attack 24 gives 24.
    EXPECT_TRUE(Shows(term.ScreenText(), "적에게 24의 피해를 준다.")) << term.ScreenText();
    term.PressEscape();
    ui.StepSeconds(0.5);
    Click(*dialog, "Lists/Skills/Skill2");
    // The row's Count is 2, so the 3/3 on the card does not come from that number alone.
    EXPECT_TRUE(Shows(term.ScreenText(), "3/3")) << term.ScreenText();
    term.PressEscape();
    ui.StepSeconds(0.5);
    Click(*dialog, "Lists/Fates/Fate1");
    EXPECT_TRUE(Shows(term.ScreenText(), "상세 정보")) << term.ScreenText();
    term.PressEscape();
    ui.StepSeconds(0.5);

    // A fate card past the last fate goods does nothing.
    const std::string before = term.ScreenText();
    // The index starts at zero, so 1 means the second card, while the run holds a single fate
    // goods. The handler is called directly, and the screen must equal the one captured just
    // before.
    dialog->_fateView->OnClick(1);
    ui.StepSeconds(0.5);
    EXPECT_EQ(term.ScreenText(), before);
}

TEST_F(InfoDialogsTest, AHiddenDialogDropsItsEmblemCards) {
    CharacterInfoDialog* dialog = OpenCharacter();
    ASSERT_NE(dialog, nullptr);
    handle->Close();
    // The frames let the closing take effect before the run changes and the dialog is opened
    // again.
    ui.StepFrames(2);
    run.Emblems.Remove(1040001);
    dialog = OpenCharacter();
    ASSERT_NE(dialog, nullptr);
    // Of the two emblems still held, 1049999 has no row, which leaves the card of 1040002. A
    // larger number would mean that cards of the first showing are still there.
    EXPECT_EQ(Find(*dialog, "Lists/Emblems/Root").Children().size(), 1u);
}

TEST_F(InfoDialogsTest, MonsterInfoShowsItsStatsOrTheNoInformationBox) {
    // The two chances lie exactly between whole percents: 0.125 becomes 12 and 0.135 becomes 14.
    // Rounding half up would give 13 for the first, so the pair tells the two rules apart.
    tables.Load<GD::Monster>(R"([{"Id": 2010001, "Identifier": "bat", "Name": "동굴 박쥐", "Attack": 1234,
        "Defense": 0, "Hp": 30, "CriticalChance": 0.125, "CriticalDamage": 1.5, "DodgeChance": 0.135,
        "Desc": "천장에 매달려 있다.", "Tip": "빠르지만 약하다."}])");
    handle = MonsterInfoDialog::Open(GD::Monster::Table()->TryGet(2010001), nullptr);
    ui.StepSeconds(0.5);
    // 12.5 and 13.5 percent round half to even.
    ExpectInfoGolden(term.ScreenText(), "monster_info");
    handle->Close();
    ui.StepSeconds(0.5);

    // A null monster is accepted input: it leads to the box without information, and the call
    // still returns a handle.
    handle = MonsterInfoDialog::Open(nullptr, nullptr);
    ui.StepSeconds(0.5);
    EXPECT_TRUE(Shows(term.ScreenText(), "보스 정보 없음")) << term.ScreenText();
    EXPECT_TRUE(Shows(term.ScreenText(), "정보 없음"));
}

}  // namespace
}  // namespace qel
