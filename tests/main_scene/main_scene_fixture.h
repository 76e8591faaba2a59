#pragma once

// The main screen in process, reached the way a player reaches it: the title road against the real
// loopback server, the touch, then the "starting" screen. Every generator is seeded, the pace is fast
// and ads are short. A small player takes the obvious answer at every step (first usable card, first
// action it can take, yes, next) to play a run to its end.

#include <filesystem>
#include <memory>
#include <string>

#include "adventure/main_scene/main_scene.h"
#include "app/services/preferences.h"
#include "app/title_fixture.h"
#include "battle/view/battle_view.h"
#include "data/goods.h"
#include "data/prob_item_picker.h"
#include "core/random_seeds.h"
#include "platform/term/key_map.h"
#include "platform/ui/input.h"
#include "ui/dialogs/last_chance_dialog.h"
#include "ui/dialogs/play_log_dialog.h"
#include "ui/dialogs/reward_confirm_dialog.h"
#include "ui/dialogs/select_character_dialog.h"
#include "ui/dialogs/select_reward_dialog.h"
#include "ui/dialogs/setting_dialog.h"
#include "ui/message_box.h"

namespace qel::testing {

class MainSceneTest : public TitleTest {
  protected:
    using MainScene = Vrel::Game::MainScene;

    MainSceneTest() {
        RandomSeeds::SetFixed(7);
        GameCommon::Data::ProbItemPicker<std::optional<GameCommon::Data::Goods>>::SetSharedRandom(nullptr);
        config.SetOverride("ads.countdownSeconds", "0.1");
        StartServer();
    }
    ~MainSceneTest() override {
        RandomSeeds::SetFixed(std::nullopt);
        GameCommon::Data::ProbItemPicker<std::optional<GameCommon::Data::Goods>>::SetSharedRandom(nullptr);
    }

    // From the program's start to the main screen's first frames.
    void StartToMainScreen() {
        Launch();
        UntilTitleStops();
        if (Title()->IsBoxShowing()) Answer("Ok");
        UntilTitleStops();
        ASSERT_TRUE(Title() && Title()->WaitingForTouch()) << ui.Dump();
        if (Preferences* preferences = G::Preferences()) preferences->ApplicationConfig().SetTEXTFX(false);
        TouchToStart();
        ASSERT_NE(Main(), nullptr);
    }

    MainScene* Main() const {
        platform::ui::Node* node = ui.Find("Starting");
        return node != nullptr ? node->GetComponent<MainScene>() : nullptr;
    }
    Vrel::Game::GameContext* Game() const { return Main() ? Main()->CurrentGame().get() : nullptr; }

    // The topmost shown message box, or null.
    MessageBox* Box() const { return ShownDialog<MessageBox>(); }
    std::string BoxText() const {
        MessageBox* box = Box();
        return box && box->_message.Get() ? box->_message.Get()->GetText() : std::string();
    }
    void ClickBox(bool yes) {
        MessageBox* box = Box();
        ASSERT_NE(box, nullptr) << ui.Dump();
        platform::ui::Node* button = yes && box->_yesbtn.Get() && box->_yesbtn.Get()->ActiveInHierarchy()
                                         ? box->_yesbtn.Get()
                                         : (!yes && box->_nobtn.Get() ? box->_nobtn.Get() : box->_okbtn.Get());
        ASSERT_NE(button, nullptr);
        auto* component = button->GetComponent<platform::ui::Button>();
        ASSERT_NE(component, nullptr);
        const auto check = platform::ui::RouteClick(*component);
        ASSERT_TRUE(check.Clickable()) << check.reason;
    }

    // The first scenario at its starting difficulty and the first character card.
    void ChooseFirstScenarioAndCharacter() {
        // Enter first finishes the typing synopsis, then selects.
        Pump([this] {
            if (ShownDialog<SelectCharacterDialog>() != nullptr) return true;
            if (ScenarioSelectionShown()) term.PressEnter();
            return false;
        });
        StartWithFirstCharacter();
    }
    void StartWithFirstCharacter() {
        Pump([this] {
            if (Game() != nullptr && Game()->AdventureContext != nullptr) return true;
            if (ShownDialog<SelectCharacterDialog>() != nullptr) {
                term.Press(U'1');
                term.PressEnter();
            }
            return false;
        });
    }

    // One obvious answer to whatever the screen asks now; false when nothing could be answered.
    bool PlayOneStep() {
        namespace SES = Vrel::Game::Data::StageEventSystem;
        if (MessageBox* box = Box()) {
            // A box without buttons (the blocker) waits for its work.
            if ((box->_yesbtn.Get() && box->_yesbtn.Get()->ActiveInHierarchy()) ||
                (box->_okbtn.Get() && box->_okbtn.Get()->ActiveInHierarchy())) {
                ClickBox(/*yes=*/true);
                return true;
            }
            return false;
        }
        if (LastChanceDialog* lastChance = ShownDialog<LastChanceDialog>()) {
            // Giving the revival up ends the run sooner.
            lastChance->ClickNo();
            return true;
        }
        if (BattleView* battle = ShownDialog<BattleView>()) {
            battle->PickFirstUsable();
            return true;
        }
        if (RewardConfirmDialog* confirm = ShownDialog<RewardConfirmDialog>()) {
            confirm->OnOK();
            return true;
        }
        if (SelectRewardDialog* reward = ShownDialog<SelectRewardDialog>()) {
            reward->Select(0);
            return true;
        }
        for (platform::ui::Node* root : ui.GetScene().Roots()) {
            if (root->Find("AdPanel") != nullptr || root->Name() == "AdPanel") {
                term.PressEnter();
                return true;
            }
        }
        SES::ScriptPlayer* player = Main() ? Main()->Player() : nullptr;
        if (player == nullptr) return false;
        if (player->NextButton().ActiveInHierarchy()) {
            if (auto* next = player->NextButton().GetComponent<platform::ui::Button>();
                next && platform::ui::RouteClick(*next).Clickable())
                return true;
        }
        for (auto* button : player->Stage().GetComponentsInChildren<platform::ui::Button>())
            if (platform::ui::RouteClick(*button).Clickable()) return true;
        // A tap finishes typing texts.
        ui.Tap();
        return false;
    }

    // Until the event being played waits for a choice, with no dialog over it.
    void UntilEventChoices() {
        PlayUntil([this] {
            auto* player = Main() ? Main()->Player() : nullptr;
            if (player == nullptr || Box() != nullptr || ShownDialog<SelectRewardDialog>() != nullptr) return false;
            int clickable = 0;
            for (auto* button : player->Stage().GetComponentsInChildren<platform::ui::Button>())
                clickable += platform::ui::CheckClick(*button).Clickable() ? 1 : 0;
            return clickable >= 2;
        });
    }

    // Plays until done() holds, answering with PlayOneStep.
    template <class Pred>
    void PlayUntil(Pred done, int seconds = 240) {
        Pump([&] {
            if (done()) return true;
            PlayOneStep();
            return false;
        }, seconds);
    }

    // The screen at 80x24 against its golden file beside these tests.
    void ExpectMainGolden(const std::string& name) {
        const std::string difference = platform::term::CompareWithGolden(
            term.ScreenText(), std::filesystem::path(QEL_SOURCE_DIR) / "tests/main_scene/golden" / (name + ".txt"));
        if (!difference.empty()) ADD_FAILURE() << difference;
    }
};

}  // namespace qel::testing
