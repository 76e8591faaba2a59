// The battle screen in the terminal at 80x24: a battle played by keys through the fight road, the
// back key, the retreat box, and the fighter views' rules.

#include "battle/view/battle_view.h"

#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "adventure/adventure_context.h"
#include "adventure/stage_context.h"
#include "app/g.h"
#include "app/services/asset_policy.h"
#include "app/services/resource_manager.h"
#include "battle/battle_controller_run.h"
#include "battle/battle_fixture.h"
#include "battle/battle_screen_fakes.h"
#include "battle/view/fight_sequence.h"
#include "battle/view/status_effect_info_dialog.h"
#include "data/game_rule.h"
#include "data/goods.h"
#include "data/monster.h"
#include "data/value.h"
#include "platform/assets/asset_loader.h"
#include "platform/log.h"
#include "platform/term/terminal_driver.h"
#include "platform/ui/template_builder.h"
#include "ui/dialogs/last_chance_dialog.h"
#include "ui/message_box.h"
#include "ui/ui_dialog_canvas.h"
#include "ui/ui_dialog_manager.h"
#include "ui/ui_services.h"

namespace qel::testing {
namespace {

using GameCommon::Data::GameRule;
using GameCommon::Data::ProbInt;

// CompareWithGolden hands back a description of the difference, and an empty string counts as a
// match. ADD_FAILURE does not return from the test, so a screen that differs is reported and the
// later key presses and checks still run. The golden files are read from the source tree, not from
// the build directory.
void ExpectScreen(const std::string& screen, const std::string& name) {
    const std::string difference = platform::term::CompareWithGolden(
        screen, std::filesystem::path(QEL_SOURCE_DIR) / "tests/battle/golden" / (name + ".txt"));
    if (!difference.empty()) ADD_FAILURE() << difference;
}

// The tests follow one pattern: set playerStats, monsterStats and run, build a Context, hand it to
// StartFight, then alternate UntilChoice with key presses. The fight runs as a task that moves on
// while ui is stepped, so a test has to step after a key before it looks at the result. view and
// outcome are how the running task reports back.
class BattleViewTest : public BattleTest {
  protected:
    // The terminal, dialog manager and task owner are members, so they exist before this body
    // creates any node. Each template is registered before it is looked up by its address.
    // UiServices is reset first so that the sound recorder is installed on a clean state. The
    // GameRule set here is global data, which is why the destructor clears it again.
    BattleViewTest() {
        UiServices::Reset();
        UiServices::SetSfxPlayer([this](std::string_view sfx) { sounds.emplace_back(sfx); });
        MessageBox::RegisterTemplate();
        MessageBox::SetTemplate(platform::ui::ObjectTemplate<MessageBox>(MessageBox::kTemplateAddress));
        BattleView::RegisterTemplate();
        platform::ui::Node& screen = platform::ui::Node::Create("Screen");
        UiDialogCanvas::Build(&screen);
        auto rule = std::make_shared<GameRule>();
        rule->Adventure.Revival.MaxCount = 0;
        rule->Stats.MaxHpLimit = 999;
        GameRule::SetData(rule);
    }
    // The tasks are stopped first, while outcome, sounds and the services they use still exist;
    // outcome and sounds are declared after owner and would otherwise be destroyed before it.
    // Resetting UiServices then drops the sound callback, which holds this fixture's pointer and
    // must not outlive it.
    ~BattleViewTest() override {
        owner.StopAllTasks();
        MessageBox::SetTemplate({});
        UiServices::Reset();
        GameRule::SetData(nullptr);
    }

    // The stats are handed to Init here, so a test sets playerStats and monsterStats before it
    // calls this. The order of the player's skills decides the keys: Slash is 1, Shield is 2 and
    // Ignite is 3. A test that needs other skills or pictures calls Init again on the returned
    // context.
    std::shared_ptr<BattleContext> Context(float turnDuration) {
        auto context = std::make_shared<BattleContext>(nullptr, nullptr, turnDuration, std::nullopt, nullptr, nullptr);
        const auto fixed = std::make_shared<FixedDice>();
        context->Player = std::make_shared<PlayerEntry>(CombatDice{fixed, fixed, fixed});
        context->Monster =
            std::make_shared<MonsterEntry>(CombatDice{fixed, fixed, fixed}, std::make_shared<LowestRandom>());
        context->Player->Init(playerStats, playerDisplay, {}, Skills({kSlash, kShield, kIgnite}));
        context->Monster->Init(monsterStats, monsterDisplay, {}, Skills({kSlash}));
        // A single entry of weight 1 leaves a weighted draw nothing but Slash to pick, so the
        // monster's move is the same in each run.
        auto entry = std::make_shared<ProbInt>();
        entry->Item = kSlash;
        entry->Weight = entry->AdjustedWeight = 1;
        context->Monster->SetProbSkills({entry});
        // The same counters object stays reachable through the fixture's run, so a test can set
        // the retreat limit beforehand and read the count after the fight.
        context->Run = run;
        return context;
    }

    // Starts the fight road; the outcome lands in outcome.
    void StartFight(std::shared_ptr<BattleContext> context) {
        // The lambda holds the context by shared pointer, so the context lives as long as the road
        // does, even when the caller passed a temporary.
        FightRoad road;
        road.BuildContext = [context] { return context; };
        road.ApplyChanges = [this](const BattleContext&) { applied = true; };
        road.OnPrepared = [this](BattleView& view) {
            // The parameter hides the member of the same name, hence this->. From here on the
            // tests can reach the screen and its controller.
            this->view = &view;
            // The first of the three hit sounds, every time.
            view._monsterView->Random = view._playerView->Random = std::make_shared<LowestRandom>();
        };
        platform::StartTask(owner, Run(std::move(road)));
    }
    // The road is taken by value so that it lives in the coroutine's frame across the co_await;
    // StartFight's local is gone by the time the fight ends. outcome is assigned after the whole
    // sequence has finished, ApplyChanges included, so a set outcome also means the road is over.
    platform::Task<> Run(FightRoad road) {
        outcome = co_await FightSequence(platform::ui::ObjectTemplate<BattleView>(BattleView::kTemplateAddress),
                                         std::move(road));
    }
    // Steps until the player's choice waits (or the battle ended).
    bool UntilChoice() {
        // True means either that a card can be picked or that the battle is over, so a caller that
        // cares which one checks outcome as well. view is tested for null because the first frames
        // can pass before OnPrepared has run. The 2000 bounds the wait, so a stuck battle fails
        // the caller's assertion instead of hanging.
        return ui.StepUntil([this] { return outcome.has_value() || (view && view->Controller().IsChoosing()); }, 2000);
    }

    // ui refers into term, so term has to be declared first. The same goes for manager and the
    // scope that is built on it.
    platform::term::TerminalDriver term;
    platform::ui::HeadlessDriver& ui = term.Ui();
    UiDialogManager manager;
    UiDialogManager::Scope scope{manager};
    platform::TaskOwner owner;
    std::shared_ptr<BattleRunCounters> run = std::make_shared<BattleRunCounters>();
    // Not owned here. It is set by OnPrepared and is still read after the fight, when the screen
    // is hidden but not destroyed.
    BattleView* view = nullptr;
    // Stays empty while the road runs. A test that starts a second fight has to clear it first,
    // because UntilChoice returns at once when it is set.
    std::optional<BattleOutcome> outcome;
    bool applied = false;
    std::vector<std::string> sounds;
};

TEST_F(BattleViewTest, BattlePlayedByKeysThroughTheFightRoad) {
    playerStats.attack = 24;
    monsterStats.hp = monsterStats.maxHp = 30;
    monsterStats.attack = 8;
    run->MaxRetreats = 2;
    StartFight(Context(0.2f));
    ASSERT_TRUE(UntilChoice());
    ASSERT_FALSE(outcome);
    // The golden file holds the screen at this fixed time after the choice opened. Another wait
    // could catch an animation at a different point.
    ui.StepSeconds(0.5);
    ExpectScreen(term.ScreenText(), "battle_first_choice");
    // Wider: the fighters side by side.
    term.Resize(120, 40);
    ExpectScreen(term.ScreenText(), "battle_120x40");
    // Back to the first size, since the next golden screen is recorded at 80x24.
    term.Resize(80, 24);

    // The back key never ends the fight.
    term.PressEscape();
    ui.StepFrames(2);
    EXPECT_FALSE(outcome);
    EXPECT_TRUE(view->GetNode().ActiveSelf());

    // Ignite, then Slash by its key, then Enter picks the first usable card.
    term.Press(U'3');
    ASSERT_TRUE(UntilChoice());
    ui.StepSeconds(0.3);
    ExpectScreen(term.ScreenText(), "battle_second_choice");
    term.Press(U'1');
    ASSERT_TRUE(UntilChoice());
    // Twenty presses are the limit, so a battle that does not end fails the has_value assertion
    // below rather than looping on. The result of UntilChoice is ignored here for the same reason:
    // that assertion catches a timeout too.
    for (int i = 0; i < 20 && !outcome; ++i) {
        term.PressEnter();
        UntilChoice();
    }
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, BattleOutcome::Win);
    EXPECT_TRUE(applied);
    EXPECT_FALSE(view->GetNode().ActiveSelf());
    // The start sound has to come before every other one and the end sound after them. The defeat
    // sound is looked for anywhere in the list, because its place depends on how the turns went.
    EXPECT_EQ(sounds.front(), "SFX_StartBattle");
    EXPECT_EQ(sounds.back(), "SFX_EndBattle");
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SFX_BT_Defeated_E"), sounds.end());
}

TEST_F(BattleViewTest, RetreatByKeyAsksAndLeaves) {
    run->MaxRetreats = 2;
    // One of two retreats is already used, so this battle can still be left once. Leaving has to
    // raise the shared count from 1 to 2, which the last check reads.
    run->Retreats = 1;
    StartFight(Context(0.1f));
    ASSERT_TRUE(UntilChoice());
    term.Press(U'r');
    ui.StepSeconds(0.5);
    ExpectScreen(term.ScreenText(), "battle_retreat_box");
    // The r key alone must not end the fight; the box waits for this answer, and y confirms it.
    term.Press(U'y');
    ASSERT_TRUE(ui.StepUntil([this] { return outcome.has_value(); }, 2000));
    EXPECT_EQ(*outcome, BattleOutcome::Retreat);
    EXPECT_EQ(run->Retreats, 2);
}

TEST_F(BattleViewTest, PooledScreenShowsTheNextBattleFresh) {
    playerStats.attack = 100;
    StartFight(Context(0));
    ASSERT_TRUE(UntilChoice());
    // Ignite goes first so that the battle leaves more behind than a single strike would, which
    // gives the next battle something to clear. The Slash after it ends the fight at 100 attack.
    term.Press(U'3');
    ASSERT_TRUE(UntilChoice());
    term.Press(U'1');
    ASSERT_TRUE(ui.StepUntil([this] { return outcome.has_value(); }, 2000));
    BattleView* first = view;
    // Without this, UntilChoice would see the first fight's outcome and return before the second
    // one had come to its choice.
    outcome.reset();
    StartFight(Context(0));
    ASSERT_TRUE(UntilChoice());
    // The pooled instance again, curtain lifted, no status or history of the last battle.
    EXPECT_EQ(view, first);
    EXPECT_FALSE(view->_waitingCurtain->ActiveSelf());
    EXPECT_EQ(view->_monsterStatus->GetText(), "");
    // A bound and not zero, because the new battle may have written lines of its own by the time
    // its first choice waits.
    EXPECT_LE(view->_historyContent->Children().size(), 2u);
}

// Here the battle runs on a real adventure instead of plain counters. EventBattleRun reads the
// retreat numbers through the event, 3 allowed less 1 used leaving 2, and ApplyBattleChanges
// writes the fight's results back into the same adventure.
TEST_F(BattleViewTest, FightRoadReturnsItsChangesToTheRun) {
    tables.Load<GameCommon::Data::Value>(R"([{"Id": 1010003}, {"Id": 1010101}, {"Id": 1010102}, {"Id": 1010103},
        {"Id": 1010104}, {"Id": 1010105}, {"Id": 1010106}, {"Id": 1010107}])");
    Vrel::Game::AdventureContext adventure;
    adventure.GainGoods(*GameCommon::Data::GoodsConverter::TryParse("V:1010106:100"));
    adventure.GainGoods(*GameCommon::Data::GoodsConverter::TryParse("K:1030008"));
    adventure.MaxRetreatCount = 3;
    adventure.RetreatCount = 1;
    Vrel::Game::StageContext stage;
    stage.AdventureContext = &adventure;
    Vrel::Game::Data::StageEventSystem::EventContext event;
    event.StageContext = &stage;
    auto run = std::make_shared<EventBattleRun>(event);
    EXPECT_FALSE(run->IsBossEvent());
    EXPECT_EQ(run->MaxRetreatCount() - run->RetreatCount(), 2);

    playerStats.attack = 60;
    monsterStats.attack = 8;
    monsterStats.hp = monsterStats.maxHp = 100;
    auto context = Context(0);
    // Context has already filled in the plain counters and the sample skills. Both are replaced
    // before the fight starts: the run by the event's, and the player's skills by those the
    // adventure owns, so that the amounts used up can be compared by skill id afterwards.
    context->EventContext = run;
    context->Run = run;
    context->Player->Init(playerStats, playerDisplay, {}, adventure.Skills);
    // The road is put together by hand because StartFight's ApplyChanges merely sets a flag, while
    // this test needs the real write-back into the event.
    FightRoad road;
    road.BuildContext = [context] { return context; };
    road.ApplyChanges = [&event](const BattleContext& fought) { ApplyBattleChanges(event, fought); };
    road.OnPrepared = [this](BattleView& prepared) { view = &prepared; };
    platform::StartTask(owner, Run(std::move(road)));
    // Strike twice: the monster's one hit lands between them.
    for (int i = 0; i < 3 && !outcome; ++i) {
        ASSERT_TRUE(UntilChoice());
        term.Press(U'1');
    }
    ASSERT_TRUE(ui.StepUntil([this] { return outcome.has_value(); }, 2000));
    EXPECT_EQ(*outcome, BattleOutcome::Win);
    EXPECT_EQ(adventure.GetHp(), context->Player->GetHp());
    // The equality above would also hold if neither side had changed. Being below 100 shows that
    // the monster's hit landed and was carried over.
    EXPECT_LT(adventure.GetHp(), 100);
    EXPECT_EQ(adventure.Skills.At(1030008).Amount, context->Player->ActiveSkills().At(1030008)->Amount);
    // The same idea for the skill: the amount has to have gone down, so the match with the
    // player's copy is not just two untouched values.
    EXPECT_LT(adventure.Skills.At(1030008).Amount, 3);
}

TEST_F(BattleViewTest, InfoKeyOpensTheFighterUnderTheCursor) {
    tables.Load<GameCommon::Data::Monster>(R"([{"Id": 2010001, "Identifier": "slime", "Name": "슬라임",
        "Attack": 8, "Hp": 30, "Desc": "말랑하다.", "Tip": "불에 약하다."}])");
    Vrel::Game::AdventureContext adventure;
    Vrel::Game::StageContext stage;
    stage.AdventureContext = &adventure;
    Vrel::Game::Data::StageEventSystem::EventContext event;
    event.StageContext = &stage;
    auto eventRun = std::make_shared<EventBattleRun>(event);
    auto context = Context(0.1f);
    // The spec comes from the row loaded above, and the tip text in that row is what the test
    // later looks for on the screen.
    context->MonsterSpec = GameCommon::Data::Monster::Table()->TryGet(2010001);
    context->EventContext = eventRun;
    context->Run = eventRun;
    StartFight(context);
    ASSERT_TRUE(UntilChoice());
    const auto topmost = [this] { return term.ScreenText(); };

    // The cursor starts on the monster.
    term.Press(U'i');
    ui.StepSeconds(0.5);
    EXPECT_NE(topmost().find("불에 약하다."), std::string::npos) << topmost();
    term.PressEscape();
    ui.StepSeconds(0.5);
    term.Press(U't');
    ui.StepFrames(1);
    // One t moves the cursor from the monster to the player, so the next i has to open the other
    // fighter's box.
    EXPECT_EQ(view->Cursor(), FighterSide::Player);
    term.Press(U'i');
    ui.StepSeconds(0.5);
    EXPECT_NE(topmost().find("캐릭터 정보"), std::string::npos) << topmost();
    term.PressEscape();
    ui.StepSeconds(0.5);
    // The battle still waits for the player's card.
    EXPECT_TRUE(view->Controller().IsChoosing());
    EXPECT_FALSE(outcome.has_value());
}

// The cases trace how the text is filled. Burn is 4 per stack, so 3 stacks put 12 in place of {0}.
// The barrier is Fixed, so 2 stacks still give 1000, which {0:N0} prints as 1,000. Id 1029999 has
// no row: title and text stay empty, yet the card still shows its 5 stacks and the id as its icon.
TEST_F(BattleViewTest, StatusDialogTellsTheEffectAtTheStacksShown) {
    tables.Load<GameCommon::Data::StatusEffect>(R"([
        {"Id": 1020035, "Name": "화상", "Harmful": true, "InfoDesc": "턴이 끝날 때 {0} 피해를 입는다.",
         "Description": {"Type": "Damage", "Value": 4, "ValueCalculateType": "PerStack"}},
        {"Id": 1020073, "Name": "방벽", "InfoDesc": "피해를 {0:N0} 막는다.",
         "Description": {"Type": "Defense", "Value": 1000, "ValueCalculateType": "Fixed"}},
        {"Id": 1020007, "Name": "가속", "InfoDesc": "한 번 더 행동한다. {{중첩}}"},
        {"Id": 1020020, "Name": "취약", "InfoDesc": "받는 피해가 {1}% 늘어난다.",
         "Description": {"Type": "DamageModifier", "Value": 20, "ValueCalculateType": "PerStack"}}])");
    StatusEffectInfoDialog::RegisterTemplate();
    struct Case {
        int32_t id, stacks;
        const char* title;
        const char* desc;
        bool harmful;
    };
    for (const Case& c : {Case{1020035, 3, "화상 (3)", "턴이 끝날 때 12 피해를 입는다.", true},
                          Case{1020073, 2, "방벽 (2)", "피해를 1,000 막는다.", false},
                          // No description: the value is 0, and braces of a plain text come out single.
                          Case{1020007, 1, "가속 (1)", "한 번 더 행동한다. {중첩}", false},
                          // A text that does not fit its one argument is shown as written.
                          Case{1020020, 2, "취약 (2)", "받는 피해가 {1}% 늘어난다.", false},
                          Case{1029999, 5, "", "", false}}) {
        SCOPED_TRACE(c.title);
        auto handle = StatusEffectInfoDialog::PrepareModal(StatusEffectInfoDialog::Template());
        StatusEffectInfoDialog* dialog = nullptr;
        // The dialog is reached through the handle, and the pointer is used just until the handle
        // is closed at the end of the same pass.
        handle->WithDialog([&dialog](StatusEffectInfoDialog* d) { dialog = d; });
        ASSERT_NE(dialog, nullptr);
        dialog->Init(std::to_string(c.id), c.id, c.stacks);
        EXPECT_EQ(dialog->_name->GetText(), c.title);
        EXPECT_EQ(dialog->_desc->GetText(), c.desc);
        StatusEffectCard& card = *dialog->_card;
        EXPECT_EQ(card._stack->GetText(), std::to_string(c.stacks));
        EXPECT_EQ(card._icon->Sprite(), std::to_string(c.id));
        // One of the two backgrounds is on and the other off in every case. A row that does not
        // say Harmful counts as a buff, as the 취약 row shows.
        EXPECT_EQ(card._DeBuffBg->GetNode().ActiveSelf(), c.harmful);
        EXPECT_EQ(card._BuffBg->GetNode().ActiveSelf(), !c.harmful);
        EXPECT_EQ(card.TableId(), c.id);
        handle->Close();
        // A frame passes after closing so that the next case opens its dialog once this one has
        // been dealt with.
        ui.StepFrames(1);
    }
}

TEST_F(BattleViewTest, StatusKeyOpensTheCursoredFightersStatusesInTurn) {
    // High enough for a single Slash to end the battle in the last part of the test.
    playerStats.attack = 500;
    auto context = Context(0.1f);
    context->Player->GainStatus(StatusRow(kGuard), 2, 0);
    context->Player->GainStatus(StatusRow(kHaste), 1, 0);
    StartFight(context);
    ASSERT_TRUE(UntilChoice());
    ui.StepSeconds(0.5);
    // The dialog titles write the stacks in parentheses, as in 수호 (2), while the marks on the
    // battle screen write 수호 ×2. The search therefore finds an open dialog and not the marks
    // behind it. An empty result means that neither dialog is open.
    const auto shownTitle = [this]() -> std::string {
        const std::string screen = term.ScreenText();
        for (const char* title : {"수호 (2)", "가속 (1)"})
            if (screen.find(title) != std::string::npos) return title;
        return {};
    };
    // Escape and Enter have driver calls of their own, so they are told apart from plain
    // characters here. The step afterwards gives the screen time to open or close a dialog before
    // it is read.
    const auto press = [this](char32_t key) {
        if (key == U'\x1b') {
            term.PressEscape();
        } else if (key == U'\r') {
            term.PressEnter();
        } else {
            term.Press(key);
        }
        ui.StepSeconds(0.3);
    };
    EXPECT_NE(term.ScreenText().find("[s] 상태"), std::string::npos) << term.ScreenText();

    // The monster holds no status: nothing opens.
    press(U's');
    // The close button's label stands in for the dialog as a whole: if it is not on the screen,
    // nothing has opened.
    EXPECT_EQ(term.ScreenText().find("닫기"), std::string::npos) << term.ScreenText();

    press(U't');
    press(U's');
    // The first of the marks ("수호 ×2  가속 ×1"), at the stacks they show.
    const std::string first = shownTitle();
    ASSERT_EQ(first, "수호 (2)") << term.ScreenText();
    ExpectScreen(term.ScreenText(), "battle_status_info");
    press(U'\x1b');
    EXPECT_EQ(shownTitle(), "");
    press(U's');
    EXPECT_EQ(shownTitle(), "가속 (1)");
    // Enter closes it too; after the last one the first comes round again.
    press(U'\r');
    press(U's');
    EXPECT_EQ(shownTitle(), first);
    press(U'\x1b');
    // A cursor move starts the fighter's list from its first status.
    press(U't');
    press(U't');
    press(U's');
    // The list had last shown its first status, so without the restart this press would have
    // opened 가속 (1). Two cursor moves lead to the monster and back to the player.
    EXPECT_EQ(shownTitle(), first);
    press(U'\x1b');
    // The battle waited for the player's card throughout.
    EXPECT_TRUE(view->Controller().IsChoosing());
    EXPECT_FALSE(outcome.has_value());

    // Once the battle is over the cards open nothing.
    term.Press(U'1');
    ASSERT_TRUE(ui.StepUntil([this] { return outcome.has_value(); }, 2000));
    EXPECT_FALSE(view->StatusCardsInteractable());
    // The handler is called directly, so the refusal is checked in the view itself and does not
    // depend on whether a key still reaches a hidden screen.
    view->OnStatusClick();
    ui.StepSeconds(0.3);
    EXPECT_EQ(shownTitle(), "");
}

// The game's resources over an asset directory, with the content's own policy rows.
class GameResources {
  public:
    // The loader has to be ready before the component gets its address, and the member order below
    // takes care of that. The resource manager is made global last, once the loader and the policy
    // rows are in place.
    explicit GameResources(std::filesystem::path root)
        : loader(Options(std::move(root))),
          resources(platform::ui::Node::Create("Managers").AddComponent<ResourceManager>(&loader)) {
        std::ifstream policy(std::filesystem::path(QEL_SOURCE_DIR) / "content/asset_policy/AssetPolicyTable.json");
        AssetPolicy::Load(std::string{std::istreambuf_iterator<char>(policy), std::istreambuf_iterator<char>()});
        G::SetResourceManager(&resources);
    }
    // The manager lets go of the loader before its node is destroyed, while the loader member is
    // still alive. G and AssetPolicy are global, so both are cleared to keep the next test from
    // seeing this one's resources.
    ~GameResources() {
        resources.SetLoader(nullptr);
        resources.GetNode().Destroy();
        G::Clear();
        AssetPolicy::Clear();
    }
    static platform::AssetLoader::Options Options(std::filesystem::path root) {
        platform::AssetLoader::Options options;
        options.root = std::move(root);
        // Built from options.root, because the root parameter has just been moved from. The order
        // of these two lines matters.
        options.downloadCache = options.root / "no-downloads";
        return options;
    }
    // Declared before resources, whose initializer takes the loader's address. Members are
    // initialized in the order of their declaration.
    platform::AssetLoader loader;
    ResourceManager& resources;
};

// A fighter of the sample content, by its picture key.
struct Pictured final : GameCommon::Data::IDisplay {
    Pictured(std::string name, std::string image) : name(std::move(name)), image(std::move(image)) {}
    std::string name, image;
    std::string GetName() const override { return name; }
    std::string GetImage() const override { return image; }
    std::string GetDescription() const override { return {}; }
};

TEST_F(BattleViewTest, GameBattleGetsTheAnchorsOfItsPictures) {
#ifndef QEL_CONTENT_PACKED
    // GTEST_SKIP returns from the test, so no #else is needed, and the rest of the body is still
    // compiled in a build without packed content.
    GTEST_SKIP() << "the content is not packed in this build";
#endif
    GameResources game(std::filesystem::path(QEL_BINARY_DIR) / "assets");
    // The expected values come from the authored JSON in the source tree, while the battle reads
    // the packed assets from the build directory. The comparison therefore covers packing and
    // loading as well as the view.
    std::ifstream source(std::filesystem::path(QEL_SOURCE_DIR) / "content/pictures/CombatEntryBoneContainer.json");
    const auto authored = CombatEntryBoneContainer::FromJson(
        std::string{std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>()});
    const Pictured knight("떠돌이 기사", "1060001");
    const Pictured bat("동굴 박쥐", "2010001_동굴 박쥐");
    playerStats.attack = 500;
    auto context = Context(0.1f);
    // This second Init replaces the sample display with one whose image is the picture's key, and
    // that key is what the anchors are looked up by.
    context->Player->Init(playerStats, knight, {}, Skills({kSlash}));
    context->Monster->Init(monsterStats, bat, {}, Skills({kSlash}));
    const auto expectAnchors = [this, &authored](const CombatEntryView& fighter, const std::string& key) {
        SCOPED_TRACE(key);
        const ICombatEntryBone& bone = authored[key];
        // The address is compared, not the contents: a key without an entry must not pass by
        // matching default anchors with default anchors. The assertion returns from this lambda
        // alone, so the other fighter is still checked.
        ASSERT_NE(&bone, &CombatEntryBoneContainer::Bone::Empty());
        const std::pair<const platform::ui::Node*, const CombatEntryPart*> anchors[] = {
            {fighter._headTf.Get(), &bone.Head()}, {fighter._centerTf.Get(), &bone.Center()},
            {fighter._weaponTf.Get(), &bone.Weapon()}};
        for (const auto& [node, part] : anchors) {
            EXPECT_EQ(node->LocalPosition(),
                      (platform::ui::Vec3{part->Position[0], part->Position[1], part->Position[2]}));
            EXPECT_EQ(node->LocalScale(), (platform::ui::Vec3{part->Scale[0], part->Scale[1], part->Scale[2]}));
        }
    };
    StartFight(context);
    ASSERT_TRUE(UntilChoice());
    EXPECT_TRUE(view->BonesGiven());
    expectAnchors(*view->_playerView, "1060001");
    expectAnchors(*view->_monsterView, "2010001_동굴 박쥐");
    term.Press(U'1');
    // The fight is played to its end so that it is over before game, a local of this test, takes
    // the resources away.
    ASSERT_TRUE(ui.StepUntil([this] { return outcome.has_value(); }, 2000));
}

TEST_F(BattleViewTest, BattleWithoutTheAnchorAssetPlaysWithEmptyBones) {
    GameResources game(std::filesystem::path(QEL_BINARY_DIR) / "no-such-assets");
    // Capturing starts before the fight does, so that the warning about the anchor asset falls
    // inside it.
    platform::LogCapture capture;
    playerStats.attack = 500;
    StartFight(Context(0.1f));
    ASSERT_TRUE(UntilChoice());
    EXPECT_TRUE(view->BonesGiven());
    // A missing asset leaves each anchor at the neutral transform, position 0 and scale 1. The
    // fight goes on and can still be won; the one trace is a warning that names the asset.
    EXPECT_EQ(view->_monsterView->_headTf->LocalPosition(), (platform::ui::Vec3{0, 0, 0}));
    EXPECT_EQ(view->_playerView->_weaponTf->LocalScale(), (platform::ui::Vec3{1, 1, 1}));
    const auto warnings = capture.Texts(platform::LogOutput::Warning);
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& line) {
        return line.find(CombatEntryBoneContainer::kAssetName) != std::string::npos;
    }));
    term.Press(U'1');
    ASSERT_TRUE(ui.StepUntil([this] { return outcome.has_value(); }, 2000));
    EXPECT_EQ(*outcome, BattleOutcome::Win);
}

TEST_F(BattleViewTest, BoxesThatCannotBeShownCountAsHiddenAndNo) {
    // With no template there is no box to show. A question then has to count as No, and a notice
    // as closed, or a battle waiting for the answer would never continue.
    MessageBox::SetTemplate({});
    MessageBoxBattlePrompts prompts;
    auto ask = prompts.AskYesNo("후퇴하기", "?");
    auto ok = prompts.ShowOk("기사회생!", "!");
    // Both end at once, without a frame.
    ASSERT_TRUE(ask.IsDone());
    EXPECT_FALSE(ask.Result());
    EXPECT_TRUE(ok.IsDone());
}

TEST_F(BattleViewTest, LethargyShowsAgainInALaterBattle) {
    GameCommon::Data::StatusEffect lethargy;
    lethargy.Id = 1020022;
    lethargy.Name = "무기력";
    platform::ui::TemplateBuilder node(platform::ui::Node::Create("Fighter"));
    auto& fighter = node.Add<CombatEntryView>();
    // The picture is the one part this view is given. That is enough here, because the loop under
    // test works on the picture's material.
    fighter._illust = &node.AddImage("Picture");
    const auto& bone = CombatEntryBoneContainer::Bone::Empty();
    fighter.Init("용사", "hero", bone, 100, true, GameCommon::Data::ClassType::None);
    fighter.SetStatus(lethargy, TrackableDictionaryOperation::Add, 2);
    EXPECT_TRUE(fighter.LethargyShown());
    // The glow swings the picture's gradient blend between 0 and 0.2.
    ui.StepSeconds(0.3);
    const float glow = fighter.PictureMaterial()->GetFloat("_GradBlend");
    EXPECT_GT(glow, 0.0f);
    EXPECT_LE(glow, 0.2f);
    // The next battle's Init ends the loop and clears the flag, so the status shows again.
    fighter.Init("용사", "hero", bone, 100, true, GameCommon::Data::ClassType::None);
    EXPECT_FALSE(fighter.LethargyShown());
    fighter.SetStatus(lethargy, TrackableDictionaryOperation::Add, 1);
    EXPECT_TRUE(fighter.LethargyShown());
    // A loop stopped with its view (the screen hidden) clears the flag too.
    node.GetNode().SetActive(false);
    ui.StepFrames(1);
    EXPECT_FALSE(fighter.LethargyShown());
    node.GetNode().SetActive(true);
    // Modify starts the loop just as Add does when it is not running, so a status that outlived
    // the hidden screen shows again at its next change.
    fighter.SetStatus(lethargy, TrackableDictionaryOperation::Modify, 1);
    EXPECT_TRUE(fighter.LethargyShown());
    fighter.SetStatus(lethargy, TrackableDictionaryOperation::Remove, -1);
    EXPECT_FALSE(fighter.LethargyShown());
    // Removing the status also has to put the blend back to 0, or the picture would keep whatever
    // glow the loop had reached.
    EXPECT_EQ(fighter.PictureMaterial()->GetFloat("_GradBlend"), 0.0f);
    // With state effects off no loop starts.
    fighter.StateEffects = false;
    fighter.SetStatus(lethargy, TrackableDictionaryOperation::Add, 1);
    EXPECT_FALSE(fighter.LethargyShown());
}

// An ad that ends as scripted, in the frame after it was asked for.
class ScriptedAd final : public ILastChanceAd {
  public:
    // Watched and RewardThenClose run the same way: the reward first, then the close. ClosedEarly
    // closes without a reward, and NotLoaded is the one that passes false to onClosed.
    enum class End { Watched, ClosedEarly, NotLoaded, RewardThenClose };
    void RunLastChanceRewardAd(std::function<void()> onSuccess, std::function<void(bool)> onClosed) override {
        ++runs;
        const End end = ends.empty() ? End::NotLoaded : ends.front();
        if (!ends.empty()) ends.pop_front();
        // The callbacks are posted, not called from here, so the dialog has returned from its
        // request before an answer arrives. The end is chosen now, at the request, and an empty
        // script counts as NotLoaded.
        platform::FrameLoop::Current().Post([end, onSuccess, onClosed] {
            if (end == End::Watched || end == End::RewardThenClose) onSuccess();
            onClosed(end != End::NotLoaded);
        });
    }
    std::deque<End> ends;
    int runs = 0;
};

// The keys tell each story. In y, Enter, y the first ad is not loaded, Enter closes the notice,
// and the second ad gives the reward. In y, n the ad is closed early, so the offer stays open
// until n gives it up.
TEST_F(BattleViewTest, LastChanceRevivesOnlyForAWatchedAd) {
    using End = ScriptedAd::End;
    LastChanceDialog::RegisterTemplate();
    ScriptedAd ad;
    LastChanceDialog::SetAd(&ad);
    struct Case {
        const char* name;
        std::vector<End> ends;
        std::u32string keys;  // pressed one per step
        bool revived;
        int notices;
    };
    for (const Case& c : {Case{"watched", {End::Watched}, U"y", true, 0},
                          Case{"not loaded, then watched", {End::NotLoaded, End::RewardThenClose}, U"y\ry", true, 1},
                          Case{"closed early, then given up", {End::ClosedEarly}, U"yn", false, 0},
                          Case{"given up", {}, U"n", false, 0}}) {
        SCOPED_TRACE(c.name);
        ad.ends.assign(c.ends.begin(), c.ends.end());
        MessageBoxBattlePrompts prompts;
        auto offer = prompts.OfferLastChance(nullptr);
        int notices = 0;
        for (const char32_t key : c.keys) {
            ui.StepSeconds(0.5);
            // The screen is read before the key is pressed. In the second case the notice is up
            // when Enter is due and gone at the next key, so it is counted once.
            if (term.ScreenText().find("광고가 아직 로드되지 않았습니다.") != std::string::npos) ++notices;
            term.Press(key);
        }
        ASSERT_TRUE(ui.StepUntil([&] { return offer.IsDone(); }, 120));
        EXPECT_EQ(offer.Result(), c.revived);
        EXPECT_EQ(notices, c.notices);
    }
    // The back key closes it with None: no revival.
    MessageBoxBattlePrompts prompts;
    auto offer = prompts.OfferLastChance(nullptr);
    ui.StepSeconds(0.5);
    ExpectScreen(term.ScreenText(), "last_chance");
    term.PressEscape();
    ASSERT_TRUE(ui.StepUntil([&] { return offer.IsDone(); }, 120));
    EXPECT_FALSE(offer.Result());
    // ad is a local of this test, so the dialog must not keep its address.
    LastChanceDialog::SetAd(nullptr);
}

// A fighter view as the battle screen builds it: picture, anchors and effects.
CombatEntryView& BuildFighterView(platform::ui::TemplateBuilder node) {
    // The component belongs to the node, so the returned reference stays valid after the builder,
    // which was passed by value, is gone.
    auto& fighter = node.Add<CombatEntryView>();
    fighter._illust = &node.AddImage("Picture");
    fighter._marks = &node.AddText("Marks");
    fighter._headTf = &node.AddGroup("HeadTf").GetNode();
    fighter._centerTf = &node.AddGroup("CenterTf").GetNode();
    fighter._weaponTf = &node.AddGroup("WeaponTf").GetNode();
    fighter._entryViewIllustEffect = &EntryViewIllustEffect::Build(node);
    return fighter;
}

TEST_F(BattleViewTest, StatusVisualsFollowTheirStatuses) {
    using Op = TrackableDictionaryOperation;
    tables.Load<GameCommon::Data::StatusEffect>(R"([
        {"Id": 1020002, "Name": "기절"}, {"Id": 1020037, "Name": "불굴"}, {"Id": 1020035, "Name": "화상"},
        {"Id": 1020036, "Name": "중독"}, {"Id": 1020020, "Name": "윤곽"},
        {"Id": 1020040, "Name": "회피", "Description": {"Type": "Incapacitated", "Value": 50}},
        {"Id": 1020046, "Name": "은신", "Description": {"Type": "Incapacitated", "Value": 100}}])");
    // Returns a copy of the row, so each SetStatus call gets a status of its own and the table
    // stays as loaded.
    const auto row = [](int32_t id) { return *GameCommon::Data::StatusEffect::Table()->Item(id); };
    CombatEntryView& fighter = BuildFighterView(platform::ui::TemplateBuilder(platform::ui::Node::Create("Fighter")));
    EntryViewIllustEffect& effects = *fighter._entryViewIllustEffect;
    const auto& bone = CombatEntryBoneContainer::Bone::Empty();
    fighter.Init("용사", "hero", bone, 100, true, GameCommon::Data::ClassType::None);
    // Asks the view for its material on each call and keeps no pointer, so it also reads the right
    // one after a later Init.
    const auto material = [&fighter](const char* name) { return fighter.PictureMaterial()->GetFloat(name); };
    const auto shows = [&effects](const std::string& name) {
        const auto shown = effects.Shown();
        return std::find(shown.begin(), shown.end(), name) != shown.end();
    };

    // Burn: one icon per stack up to 20, fewer when the stacks drop, alternating on both sides.
    fighter.SetStatus(row(1020035), Op::Add, 25);
    EXPECT_EQ(effects.BurnIcons(), 20);
    // The number is the new stack count and not a change to it: going from 25 to 3 leaves 3 icons.
    // Remove is sent with -1.
    fighter.SetStatus(row(1020035), Op::Modify, 3);
    EXPECT_EQ(effects.BurnIcons(), 3);
    EXPECT_EQ(effects.BurnPositions(), (std::vector<float>{-50, 50}));
    fighter.SetStatus(row(1020035), Op::Remove, -1);
    EXPECT_EQ(effects.BurnIcons(), 0);

    // A stun does not show through the unstoppable effect.
    fighter.SetStatus(row(1020037), Op::Add, 1);
    fighter.SetStatus(row(1020002), Op::Add, 1);
    EXPECT_TRUE(shows("Unstoppable"));
    EXPECT_FALSE(shows("Stun"));
    fighter.SetStatus(row(1020037), Op::Remove, -1);
    // The stun is reported once more after the unstoppable effect has gone, and this time it has
    // to show.
    fighter.SetStatus(row(1020002), Op::Modify, 1);
    EXPECT_TRUE(shows("Stun"));

    // The picture's outline, overlay and ghost blend.
    fighter.SetStatus(row(1020020), Op::Add, 1);
    EXPECT_FLOAT_EQ(material("_OutlineAlpha"), 0.7f);
    fighter.SetStatus(row(1020036), Op::Add, 40);
    EXPECT_FLOAT_EQ(material("_OverlayBlend"), 0.7f);
    fighter.SetStatus(row(1020040), Op::Add, 3);
    fighter.SetStatus(row(1020046), Op::Add, 1);
    // The ghost blend moves over time, so the test waits until it has arrived before it compares
    // an exact value. The expected 150 / 170 * 0.7 + 0.3 is about 0.918.
    ui.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(material("_GhostBlend"), 150.0f / 170.0f * 0.7f + 0.3f);
    fighter.SetStatus(row(1020040), Op::Remove, -1);
    fighter.SetStatus(row(1020046), Op::Remove, -1);
    fighter.SetStatus(row(1020020), Op::Remove, -1);
    ui.StepSeconds(0.6);
    EXPECT_EQ(material("_GhostBlend"), 0.0f);
    EXPECT_EQ(material("_OutlineAlpha"), 0.0f);

    // The next battle starts clean; with state effects off nothing changes, and nothing shows later.
    fighter.Init("용사", "hero", bone, 100, true, GameCommon::Data::ClassType::None);
    EXPECT_TRUE(effects.Shown().empty());
    EXPECT_EQ(material("_OverlayBlend"), 0.0f);
    fighter.StateEffects = false;
    fighter.SetStatus(row(1020036), Op::Add, 40);
    fighter.SetStatus(row(1020035), Op::Add, 2);
    // Turning the effects back on must not catch up on the two statuses that were skipped.
    fighter.StateEffects = true;
    EXPECT_EQ(material("_OverlayBlend"), 0.0f);
    EXPECT_EQ(effects.BurnIcons(), 0);
    EXPECT_EQ(fighter._marks->GetText(), "");
}

// The fighter view as the battle screen builds it drives its HP slider: Init at set-up, Reset on every HP
// step (a larger maximum plays the max-hp effect), a loss moves the main bar at once and the trailing bar
// after it, a hit shakes the bar, and the numbers stop at 0.
TEST_F(BattleViewTest, FighterViewDrivesItsHpSlider) {
    // The whole screen is built from its template, without a battle, so that the slider is wired
    // up just as in the game.
    auto& battle = platform::ui::ObjectTemplate<BattleView>(BattleView::kTemplateAddress).Instantiate(nullptr);
    battle.GetNode().SetActive(true);
    CombatEntryView& fighter = *battle._monsterView;
    HpSlider& slider = *fighter._hpSlider;
    const auto line = [&slider] { return slider._hpLine->PlainText(); };
    const auto& bone = CombatEntryBoneContainer::Bone::Empty();

    fighter.Init("슬라임", "slime", bone, 40, false, GameCommon::Data::ClassType::None);
    EXPECT_EQ(slider.MaxHp(), 40);
    // Init sets the maximum and leaves the HP at 0; the ResetHp that follows fills the bar.
    EXPECT_EQ(slider.Hp(), 0);
    fighter.ResetHp(40, 40);
    ui.StepSeconds(1.5);
    EXPECT_EQ(line(), "██████████ 100%  체력 40/40");
    EXPECT_EQ(fighter.MaxHp(), 40);

    fighter.ResetHp(20, 40);
    ui.StepSeconds(0.3);
    // 20 of 40 is 50%, five of the ten cells. The main bar is already there after 0.3 seconds,
    // while the trailing bar still marks the five lost cells with ▒. By 1.5 seconds those have
    // emptied to ░.
    EXPECT_EQ(line(), "█████▒▒▒▒▒ 50%  체력 20/40");
    ui.StepSeconds(1.2);
    EXPECT_EQ(line(), "█████░░░░░ 50%  체력 20/40");

    // A hit shakes the bar; it comes back to where it rests.
    const platform::ui::Vec3 rest = slider.GetNode().LocalPosition();
    fighter.SetState(EntryViewState::Damaged, 20, false);
    ui.StepFrames(3);
    EXPECT_NE(slider.GetNode().LocalPosition().x, rest.x);
    ui.StepSeconds(0.5);
    EXPECT_EQ(slider.GetNode().LocalPosition().x, rest.x);

    // A finishing blow takes HP below 0, as the controller reports it twice.
    fighter.ResetHp(-8, 40);
    ui.StepFrames(1);
    // The repeat comes a frame later, while the bar may still be moving. It has to end at 0 all
    // the same, with 0% and 0/40 instead of -8.
    fighter.ResetHp(-8, 40);
    ui.StepSeconds(1.5);
    EXPECT_EQ(line(), "░░░░░░░░░░ 0%  체력 0/40");

    // A larger maximum plays the effect (the slider swells and settles); a smaller one does not.
    fighter.ResetHp(30, 60);
    // Checked without stepping a frame: the swell to 1.05 is set at once, when the maximum goes
    // from 40 to 60. It has settled back to 1 before the smaller maximum of 50 is tried, so that
    // check cannot pick up the first effect.
    EXPECT_FLOAT_EQ(slider.GetNode().LocalScale().x, 1.05f);
    EXPECT_EQ(fighter.MaxHp(), 60);
    ui.StepSeconds(2.5);
    EXPECT_FLOAT_EQ(slider.GetNode().LocalScale().x, 1);
    fighter.ResetHp(30, 50);
    EXPECT_FLOAT_EQ(slider.GetNode().LocalScale().x, 1);
    ui.StepSeconds(1.5);
    EXPECT_EQ(line(), "██████░░░░ 60%  체력 30/50");

    // The next battle starts the slider again from its new maximum.
    fighter.Init("늑대", "wolf", bone, 90, false, GameCommon::Data::ClassType::None);
    EXPECT_EQ(slider.MaxHp(), 90);
    EXPECT_EQ(slider.Hp(), 0);
    // No fight road holds this instance, so the test destroys it itself.
    battle.GetNode().DestroyImmediate();
}

// One scripted battle on the real screen, traced frame by frame as what changed: the fighters' motions,
// counters, HP, status marks, material values and particles, the sounds, the cards, the history and the
// turn label. A change in what the screen does shows in the diff.
TEST_F(BattleViewTest, ScreenTraceOfAScriptedBattleMatchesTheGoldenFile) {
    playerStats.attack = 12;
    monsterStats.hp = monsterStats.maxHp = 40;
    monsterStats.attack = 8;
    auto context = Context(0.2f);
    context->Player->GainStatus(StatusRow(kHaste), 1, 0);
    StartFight(context);
    // Holds the last value written for each key, so the trace gets a line just when a value
    // changes. A key seen for the first time compares with an empty string and is left out as long
    // as it is empty.
    std::map<std::string, std::string> shown;
    std::string text;
    size_t heard = 0;
    // Collects everything the trace watches as text. A std::map keeps its keys sorted, so the
    // lines of one frame come out in the same order in each run.
    const auto snapshot = [this] {
        std::map<std::string, std::string> now;
        const std::pair<const char*, CombatEntryView*> fighters[] = {{"monster", view->_monsterView.Get()},
                                                                     {"player", view->_playerView.Get()}};
        for (const auto& [side, fighter] : fighters) {
            const std::string f = side;
            now[f + " motion"] = fighter->_motion->GetText();
            now[f + " counter"] = fighter->_counter->GetText();
            now[f + " hp"] = fighter->_hpSlider->_hpLine->Parsed().plain;
            now[f + " marks"] = fighter->_marks->GetText();
            std::string particles;
            for (const auto& name : fighter->_entryViewIllustEffect->Shown()) particles += " " + name;
            now[f + " particles"] = particles + Format(" burn {0}", fighter->_entryViewIllustEffect->BurnIcons());
            if (const auto material = fighter->PictureMaterial()) {
                for (const auto& [name, value] : material->Floats())
                    now[f + " material " + name] = Format("{0:F2}", value);
            }
        }
        now["monster status"] = view->_monsterStatus->GetText();
        now["player status"] = view->_playerStatus->GetText();
        now["turn"] = view->_turn->GetText();
        now["history lines"] = std::to_string(view->_historyContent->Children().size());
        for (size_t slot = 0; slot < view->_cards.size(); ++slot) {
            const auto* label = platform::ui::ButtonLabel(*view->_cards[slot]);
            // A hidden card and a card without a label both count as "-", so a slot that empties
            // shows as a change.
            now[Format("card {0}", static_cast<int32_t>(slot + 1))] =
                view->_cards[slot]->GetNode().ActiveSelf() && label != nullptr ? label->GetText() : "-";
        }
        return now;
    };
    // The cards by their number: Ignite, then Shield, then Slash for the rest.
    const std::u32string picks = U"3211111111";
    size_t pick = 0;
    for (int frame = 0; frame < 4000 && !outcome; ++frame) {
        ui.StepFrames(1);
        // Frames before the screen is ready or after it is hidden have nothing to read. Sounds
        // heard in them are not lost: heard stays where it is, and the next visible frame or the
        // loop after the battle writes them.
        if (view == nullptr || !view->GetNode().ActiveSelf()) continue;
        for (; heard < sounds.size(); ++heard) text += "sound " + sounds[heard] + "\n";
        for (const auto& [key, value] : snapshot()) {
            auto& before = shown[key];
            if (before != value) text += key + " = " + value + "\n";
            before = value;
        }
        // The pick comes after the frame's changes are written, so the key line follows the state
        // it answers, and its effects appear below it. PickCard counts from 0, so the character 3
        // becomes index 2.
        if (view->Controller().IsChoosing() && pick < picks.size()) {
            text += Format("-- key {0}\n", std::string(1, static_cast<char>(picks[pick])));
            view->PickCard(static_cast<int32_t>(picks[pick++] - U'1'));
        }
    }
    for (; heard < sounds.size(); ++heard) text += "sound " + sounds[heard] + "\n";
    ASSERT_TRUE(outcome.has_value());
    text += Format("outcome {0}\n", static_cast<int32_t>(*outcome));
    const auto path = std::filesystem::path(QEL_SOURCE_DIR) / "tests/battle/golden/scripted_screen.trace";
    // In an update run the file is written first and then read back, so the comparison below
    // passes against the fresh trace. Binary mode keeps the line ends the same on every platform.
    if (std::getenv("QEL_UPDATE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << text;
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is missing; run with QEL_UPDATE_GOLDEN=1 to write it";
    const std::string golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, golden);
}

TEST(CombatEntryViewRules, ShakeStrengthIsCappedAndNeverNaN) {
    struct Case {
        int32_t value, maxHp;
        float strength;
    };
    // With 100 maximum HP, no damage still shakes at 6, a tenth of the HP gives 12, and the full
    // amount stops at the cap of 25. A maximum of 0 gives the cap for any of the values tried,
    // including 0 of 0, which as a plain float division would be NaN. INT32_MAX of 1 has to stop
    // at the cap too.
    for (const Case& c : {Case{0, 100, 6}, Case{100, 100, 25}, Case{10, 100, 12}, Case{5, 0, 25}, Case{0, 0, 25},
                          Case{-5, 0, 25}, Case{INT32_MAX, 1, 25}}) {
        EXPECT_FLOAT_EQ(CombatEntryView::ShakeStrength(c.value, c.maxHp), c.strength) << c.value << "/" << c.maxHp;
    }
}

}  // namespace
}  // namespace qel::testing
