// The reward cards and the reward preview: what a goods will be for the run, and every line of change
// taking it makes, however many.

#include "ui/dialogs/reward_confirm_dialog.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/design_tables.h"
#include "data/emblem.h"
#include "data/game_rule.h"
#include "data/goods.h"
#include "data/item.h"
#include "data/skill.h"
#include "data/value.h"
#include "ui/dialog_fixture.h"
#include "ui/dialogs/reward_card.h"

namespace qel {
namespace {

namespace GD = GameCommon::Data;
namespace ui = platform::ui;

// Compares a whole screen with its golden file; the difference text is empty on a match.
// ADD_FAILURE is not fatal, so checks that follow a mismatch still run.
void ExpectRewardGolden(const std::string& screen, const std::string& name) {
    const std::string difference = platform::term::CompareWithGolden(
        screen, std::filesystem::path(QEL_SOURCE_DIR) / "tests/ui_reward/golden" / (name + ".txt"));
    if (!difference.empty()) ADD_FAILURE() << difference;
}

// Only for text that is known to parse, since the result is dereferenced directly: a kind letter,
// an id and, where wanted, a count, as in "K:1030020:1".
GD::Goods G(const char* text) {
    return *GD::GoodsConverter::TryParse(text);
}

// Holds one run whose values, emblems and limits are chosen so that a single item meets a capped
// value, a full emblem list, an emblem at its top level and a fate emblem at once. A test first
// changes the run or reloads a table and then calls Preview, which hands the run to the dialog.
class RewardConfirmTest : public testing::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        UiServices::SetSfxPlayer([this](std::string_view sfx) { sounds.emplace_back(sfx); });
        RewardConfirmDialog::RegisterTemplate();
        Nls::LoadTableFromText(LanguageCode::Korean, "조사=은\t은\n조사=는\t는\n", /*forceReload=*/true);
        Nls::SetLanguage(LanguageCode::Korean);
        // The limits stay in force after this local rule is gone, which is why TearDown has to
        // clear them. AttackLimit 30 is low enough to cut an attack of 28 raised by 5, while
        // CritLimit 50 leaves 12 + 3 alone.
        GD::GameRule rule;
        rule.Load(std::any(std::string(R"({"Stats": {"AttackLimit": 30, "CritLimit": 50, "MaxHpLimit": 999},
            "Reward": {"MaxEmblemKind": 2}})")));
        tables.Load<GD::Value>(R"([{"Id": 1010101, "Name": "공격력", "Desc": "세진다"},
            {"Id": 1010103, "Name": "치명타 확률"}, {"Id": 1010104, "Name": "치명타 피해"},
            {"Id": 1010105, "Name": "체력"}, {"Id": 1010106, "Name": "최대 체력"}])");
        // With the run set below, 1040001 is held at level 1 of 3 and can rise, 1040002 is held at
        // its top level 2, 1040003 and 1040005 are new kinds competing for room, and 1040004 is a
        // fate emblem.
        tables.Load<GD::Emblem>(R"([
            {"Id": 1040001, "Name": "용맹의 문장", "MaxLevel": 3, "Text": "힘을 얻는다.", "LevelText": "힘 {StackCount}",
             "Effects": [{"Tier": 1, "StatusEffect": "S:1020016:1"}, {"Tier": 2, "StatusEffect": "S:1020016:2"},
                         {"Tier": 3, "StatusEffect": "S:1020016:3"}]},
            {"Id": 1040002, "Name": "가시 갑옷", "MaxLevel": 2, "Text": "찌른다.",
             "Effects": [{"Tier": 1}, {"Tier": 2}]},
            {"Id": 1040003, "Name": "독 문장", "MaxLevel": 2, "Effects": [{"Tier": 1}, {"Tier": 2}]},
            {"Id": 1040004, "Name": "운명의 징표", "IsFate": true, "MaxLevel": 1, "Effects": [{"Tier": 1}]},
            {"Id": 1040005, "Name": "숲의 문장", "MaxLevel": 1, "Effects": [{"Tier": 1}]}])");
        // CountGradeFactor adds uses for grades above the skill's own: 1030020 has 2 uses at
        // Uncommon and 2 + 4 * 1 = 6 at Mythic, four grades higher.
        tables.Load<GD::Skill>(R"([
            {"Id": 1030001, "Name": "베기", "Grade": "Common", "Text": "친다."},
            {"Id": 1030010, "Name": "강철 베기", "Grade": "Rare", "Prerequisite": 1030001, "Count": 3,
             "FlavorText": "무겁다.", "Text": "세게 친다."},
            {"Id": 1030020, "Name": "회복", "Grade": "Uncommon", "Count": 2, "CountGradeFactor": 1, "Text": "낫는다."}])");
        tables.Load<GD::Item>(
            R"([{"Id": 1050010, "Name": "만능 상자", "Grade": "Epic", "FlavorText": "무엇이든 들어 있다.",
            "Replacing": ["E:0"],
            "Effects": ["V:1010101:5", "V:1010103:3", "V:1010105:30", "V:1010104:10", "E:1040001:1", "E:1040002:1",
                        "E:1040003:1", "E:1040004:1", "E:1040005:1", "R:0:2", "S:1020016:1"]}])");
        run.Values.Set(GD::Value::TableId::Attack, {28});
        run.Values.Set(GD::Value::TableId::CriticalChance, {12});
        // Hp 40 under MaxHp 50 leaves room for only 10 of the item's 30. The two emblem kinds set
        // below fill MaxEmblemKind 2; the fate emblem sits in a list of its own.
        run.Values.Set(GD::Value::TableId::Hp, {40});
        run.Values.Set(GD::Value::TableId::MaxHp, {50});
        run.Emblems.Set(1040001, {1, 1, 1});
        run.Emblems.Set(1040002, {2, 2, 2});
        run.FateEmblems.Set(1040004, {1, 1, 3});
    }
    void TearDown() override {
        // The rule data is static, so leaving it set would carry this fixture's limits into the
        // next test of the same process.
        GD::GameRule::SetData(nullptr);
        DialogTest::TearDown();
    }

    // Opens a preview and stores its handle, so handle refers to the latest preview only. Init and
    // the confirm action are in place before Show, and the half second stepped afterwards gives
    // the dialog time to open before a test reads it. The returned pointer is borrowed, for use
    // while that preview is open. The confirm action just counts, which lets a test tell a
    // confirmation from a plain close.
    RewardConfirmDialog* Preview(const GD::Goods& goods) {
        handle = RewardConfirmDialog::PrepareModal(RewardConfirmDialog::Template());
        RewardConfirmDialog* dialog = nullptr;
        handle->WithDialog([&](RewardConfirmDialog* d) {
            dialog = d;
            d->Init(goods, run);
            d->_confirmAction = [this] { ++confirmed; };
        });
        handle->Show();
        ui.StepSeconds(0.5);
        return dialog;
    }
    // The headline of every preview line (for a skill line its state first), in screen order.
    static std::vector<std::string> Headlines(const RewardConfirmDialog& dialog) {
        std::vector<std::string> lines;
        for (const auto& line : dialog.Lines()) {
            std::string text;
            for (const ui::Text* t : line->GetComponentsInChildren<ui::Text>()) {
                // A line holds further texts, such as the use count on a skill card; they are
                // passed over, and so are hidden ones, to leave what the player reads as the
                // headline.
                if (t->GetNode().Name() != "HeadLine" && t->GetNode().Name() != "LootState") continue;
                if (!t->GetNode().ActiveInHierarchy()) continue;
                text += (text.empty() ? "" : " ") + t->GetText();
            }
            lines.push_back(text);
        }
        // The lines' order on the screen is their order among their siblings.
        return lines;
    }

    testing::DesignTables tables;
    Vrel::Game::AdventureContext run;
    std::shared_ptr<RewardConfirmDialog::HandleEx> handle;
    std::vector<std::string> sounds;
    int confirmed = 0;
};

TEST_F(RewardConfirmTest, AnItemPreviewHasALineForEveryChangeEffectsFirst) {
    // Attack 28 + 5 stops at the limit 30, critical chance 12 + 3 gives 15, and health 40 + 30
    // stops at the maximum 50. The item has eleven effects: ten give a line, the status gives
    // none, and the removal warning is the eleventh line at the end.
    RewardConfirmDialog* dialog = Preview(G("I:1050010"));
    ASSERT_NE(dialog, nullptr);
    // One removal line makes room for one new kind: the first new emblem fits, the next does not; a fate
    // emblem the run holds and a status make no room question, the status no line.
    EXPECT_EQ(Headlines(*dialog), (std::vector<std::string>{
                                      "공격력 : 28 -> 30",
                                      "치명타 확률 : 12% -> 15%",
                                      "체력 : 40 -> 50",
                                      "치명타 피해",
                                      "용맹의 문장 (Lv. 1)  ->  (Lv. 2)",
                                      "가시 갑옷은 이미 최대 레벨입니다.",
                                      "신규 능력 : 독 문장 (Lv. 1)",
                                      "운명 카드 특수 효과",
                                      "획득 불가 : 숲의 문장 (Lv. 1)",
                                      "스킬 횟수 회복",
                                      "<주의> 능력 제거 : 용맹의 문장 (Lv.1)",
                                  }));
    // Headlines follows Lines(), the dialog's own list. Rising sibling indexes show that the
    // screen has the same order.
    std::vector<size_t> order;
    for (const auto& line : dialog->Lines()) order.push_back(line->SiblingIndex());
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(dialog->_flavorText->GetText(), "\"무엇이든 들어 있다.\"");

    // A second preview drops the first one's lines.
    dialog = Preview(G("K:1030020:1"));
    // The count is taken after one more frame, on the list and on the container's nodes alike: a
    // node left over from the first preview would show only in the second count.
    ui.StepFrames(1);
    EXPECT_EQ(dialog->Lines().size(), 1u);
    EXPECT_EQ(dialog->_slotContainer->Children().size(), 1u);
}

TEST_F(RewardConfirmTest, ARemovalOfTheLastEmblemNeedsAHeldEmblem) {
    tables.Load<GD::Item>(
        R"([{"Id": 1050011, "Name": "망각의 물약", "Replacing": ["E:0"], "Effects": ["E:1040003:1"]}])");
    // The item still asks for a removal with "E:0", yet with no emblem held there must be no
    // warning line, so the new emblem's line stands alone.
    run.Emblems.Clear();
    // Without an emblem nothing is removed, and room is counted without a removal: 2 kinds free.
    EXPECT_EQ(Headlines(*Preview(G("I:1050011"))), (std::vector<std::string>{"신규 능력 : 독 문장 (Lv. 1)"}));
}

TEST_F(RewardConfirmTest, SkillPreviewsByWhatTheRunHolds) {
    struct Case {
        const char* goods;
        std::optional<GameCommon::Model::UserSkill> held;
        // Not read when held is empty. In the replacement case it differs from the id in goods,
        // because the run holds the skill that is to be replaced.
        int32_t heldId;
        std::string headline;
        bool oldCard;
        std::string newCount;
    };
    // The same kind of goods gives three headlines. Nothing held is a gain; holding 1030001, the
    // prerequisite of 1030010, is a replacement; holding the same skill is a grade rise, where 5 +
    // 2 would be 7 but stops at 6.
    const Case cases[] = {
        {"K:1030020:1", std::nullopt, 0, "- 신규 스킬 획득 - 『 회복 』", false, "2/2"},
        {"K:1030010:1", GameCommon::Model::UserSkill{1, 1, 0}, 1030001, "- 스킬 교체 - 『 베기 』 -> 『 강철 베기 』",
         true, "3/3"},
        // Held at Legendary, raised by 2: Mythic at most, and the uses at the top on both sides.
        {"K:1030020:2", GameCommon::Model::UserSkill{1, 5, 1}, 1030020,
         "- 스킬 등급 상승 - 『 회복 』 : Legendary -> Mythic", true, "6/6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goods);
        // The cases share one run, so a skill left from the case before could turn a gain into a
        // grade rise.
        run.Skills.Clear();
        if (c.held) run.Skills.Set(c.heldId, *c.held);
        RewardConfirmDialog* dialog = Preview(G(c.goods));
        ASSERT_EQ(dialog->Lines().size(), 1u);
        EXPECT_EQ(Headlines(*dialog), std::vector<std::string>{c.headline});
        ui::Node& line = *dialog->Lines().front().Get();
        EXPECT_EQ(line.Find("Skill/Cards/Before/Old")->ActiveSelf(), c.oldCard);
        EXPECT_EQ(line.Find("Skill/Cards/Before/Empty")->ActiveSelf(), !c.oldCard);
        EXPECT_EQ(line.Find("Skill/Cards/After/New/Head/Count")->GetComponent<ui::Text>()->GetText(), c.newCount);
        // Closed and stepped before the next case, so that its preview does not open over this
        // one.
        handle->Close();
        ui.StepFrames(2);
    }
    // The run still holds 1030020 from the last case, so the golden screen shows the replacement
    // for a run with two skills.
    run.Skills.Set(1030001, {1, 1, 0});
    Preview(G("K:1030010:1"));
    ExpectRewardGolden(term.ScreenText(), "reward_confirm_skill");
}

TEST_F(RewardConfirmTest, OkTakesTheRewardWithItsSoundAndCancelOnlyCloses) {
    Preview(G("K:1030020:1"));
    term.Press(U'n');
    ui.StepFrames(2);
    // The handle turns invalid once the dialog has closed, on either key; only the counter and the
    // sound tell the two apart.
    EXPECT_FALSE(handle->IsValid());
    EXPECT_EQ(confirmed, 0);
    EXPECT_TRUE(sounds.empty());
    Preview(G("K:1030020:1"));
    term.Press(U'y');
    ui.StepFrames(2);
    EXPECT_FALSE(handle->IsValid());
    EXPECT_EQ(confirmed, 1);
    // The whole list is compared, so it also shows that opening two previews and cancelling one
    // made no sound.
    EXPECT_EQ(sounds, std::vector<std::string>{"SFX_GetReward"});
}

TEST_F(RewardConfirmTest, ACardPlaysOneEffectPerGradeStep) {
    tables.Load<GD::Item>(
        R"([{"Id": 1050001, "Name": "돌", "Grade": "None"}, {"Id": 1050002, "Name": "풀", "Grade": "Common"},
        {"Id": 1050003, "Name": "별", "Grade": "Mythic", "Text": "빛난다."}])");
    // The card is built on a bare node, without a dialog around it, and the same card is then
    // given one goods after another.
    ui::TemplateBuilder column(ui::Node::Create("Card"));
    RewardCard& card = RewardCard::Build(column);
    // A goods of grade None still plays one effect, the same as Common; Mythic, the sixth step,
    // plays six.
    const std::pair<const char*, int> cases[] = {{"I:1050001", 1}, {"I:1050002", 1}, {"I:1050003", 6}};
    for (const auto& [goods, effects] : cases) {
        card.SetGoodsContext(G(goods), &run);
        int playing = 0;
        // An effect counts only if its node is active and it is playing, so one that is merely
        // switched on adds nothing.
        for (const auto& effect : card._uiEffect) playing += effect->GetNode().ActiveSelf() && effect->IsPlaying();
        EXPECT_EQ(playing, effects) << goods;
    }
    EXPECT_EQ(card._uiDescription->GetText(), "빛난다.");
    // No goods hides the card and also empties its texts, so nothing of the Mythic item is left
    // for a later use.
    card.SetGoodsContext(std::nullopt, &run);
    EXPECT_FALSE(card.GetNode().ActiveSelf());
    EXPECT_EQ(card._uiName->GetText(), "");
    EXPECT_EQ(card._uiDescription->GetText(), "");
}

}  // namespace
}  // namespace qel
