#pragma once

// A screen with a dialog canvas driven through the terminal at 80x24, the four dialogs'
// templates, design rows, an account in a keeper, stored settings in a scratch directory, a
// fixed clock, and scripted stand-ins for the purchase road, the play-log rules and
// analytics.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/g.h"
#include "app/services/i_analytics_event_logger.h"
#include "app/services/preferences.h"
#include "core/clock.h"
#include "core/fake_device_clock.h"
#include "core/nls.h"
#include "data/design_tables.h"
#include "data/game_rule.h"
#include "data/character.h"
#include "data/localization_info.h"
#include "data/pellan_support/difficulty.h"
#include "data/pellan_support/fate_level.h"
#include "data/pellan_support/shop_product.h"
#include "data/scenario.h"
#include "platform/audio/audio_sink.h"
#include "platform/settings/stored_settings.h"
#include "platform/term/terminal_driver.h"
#include "platform/ui/template_builder.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/play_log_dialog.h"
#include "ui/dialogs/select_character_dialog.h"
#include "ui/dialogs/select_scenario_dialog.h"
#include "ui/dialogs/setting_dialog.h"
#include "ui/message_box.h"
#include "ui/ui_dialog_canvas.h"
#include "ui/ui_dialog_manager.h"
#include "ui/ui_services.h"
#include "userdata/trackable_user_context.h"
#include "userdata/trackable_user_context_keeper.h"
#include "userdata/user_change_event_parameter.h"
#include "core/parameterized_game_event.h"
#include "core/enum_names.h"

namespace qel::testing {

// An empty difference means the screen matches the stored text. ADD_FAILURE does not end the test,
// so the steps after a mismatch still run.
inline void ExpectGolden(const std::string& screen, const std::string& name) {
    std::string difference = platform::term::CompareWithGolden(
        screen, std::filesystem::path(QEL_SOURCE_DIR) / "tests/ui_dialogs/golden" / (name + ".txt"));
    if (!difference.empty()) ADD_FAILURE() << difference;
}

// Records every purchase it is asked for; the test answers it.
class ScriptedBuyer : public IBuyShopProductProcess {
  public:
    struct Call {
        int32_t productId;
        int32_t promotion;
    };

    // Only stores the request; nothing is answered until Complete. A second Begin before that
    // replaces the account and callback of the first, though both stay in calls.
    void Begin(int32_t productId, int32_t promotion,
               std::shared_ptr<Vrel::PellanSupport::GameCommon::Model::IUserContext> remoteUc,
               std::function<void(bool)> onComplete) override {
        calls.push_back({productId, promotion});
        _uc = std::move(remoteUc);
        _onComplete = std::move(onComplete);
    }
    // Answers the open purchase; grant changes the account first, as the server's change
    // set would.
    void Complete(bool success, const std::function<void(Vrel::PellanSupport::GameCommon::Model::IUserContext&)>& grant = {}) {
        // The account changes first, then the refresh hook runs, then the callback, so both see
        // the new holdings. A failed purchase skips the grant and the refresh and only reports
        // false.
        if (success) {
            if (grant && _uc) grant(*_uc);
            if (OnRefreshState) OnRefreshState();
        }
        // Taken out and cleared before it is called, so Open() is already false inside the
        // callback, and a purchase begun from there keeps its own callback.
        auto done = std::move(_onComplete);
        _onComplete = nullptr;
        if (done) done(success);
    }
    bool Open() const { return static_cast<bool>(_onComplete); }

    std::vector<Call> calls;

  private:
    std::shared_ptr<Vrel::PellanSupport::GameCommon::Model::IUserContext> _uc;
    std::function<void(bool)> _onComplete;
};

// The play-log rules over a small grade map and give-up table.
class FakePlayLogRules : public IPlayLogRules {
  public:
    // Keyed by the lowest point that earns the grade. The lookups stop at the first key above the
    // point, so they rely on keys coming in ascending order.
    OrderedDictionary<int32_t, LogPointGrade> grades;
    OrderedDictionary<int32_t, int32_t> giveUpEvents;
    OrderedDictionary<int32_t, int32_t> points;
    // Characters the test counts as valid; empty: every one.
    std::vector<int32_t> validCharacters;

    // An act missing from the table gives -1.
    int32_t CalculateEventIDbyAct(int32_t act) const override {
        const int32_t* id = giveUpEvents.Find(act);
        return id != nullptr ? *id : -1;
    }
    // A missing or non-positive base counts as 0, and only a positive extra is added: base 100
    // with extra 50 gives 150, while no base with extra 50 still gives 50.
    int32_t CalculateLogPoint(int32_t eventId, const IDifficultySpec* difficulty) const override {
        const int32_t* base = points.Find(eventId);
        int32_t point = base != nullptr && *base > 0 ? *base : 0;
        if (difficulty != nullptr && difficulty->GetExtraPoint() > 0) point += difficulty->GetExtraPoint();
        return point;
    }
    // Looks at the character id alone; the account and the scenario play no part.
    bool CheckIfValidPlayLog(const Vrel::PellanSupport::GameCommon::Model::IUserContext&,
                             const GameCommon::Data::Scenario*, int32_t characterTableId) const override {
        if (validCharacters.empty()) return true;
        for (int32_t id : validCharacters)
            if (id == characterTableId) return true;
        return false;
    }
    // Keeps the last grade whose key is not above the point. With keys 0, 300 and 600, 460 gets
    // the grade at 300. A point below the lowest key, or an empty map, gives tier None with grade
    // -1.
    LogPointGrade CalculateGradeByPoint(int32_t point) const override {
        std::optional<LogPointGrade> passed;
        for (const auto& [key, grade] : grades) {
            if (key > point) break;
            passed = grade;
        }
        return passed ? *passed : LogPointGrade(Vrel::PellanSupport::GameCommon::Data::LogPointTier::None, -1);
    }
    // Returns the first entry above the point: with keys 0, 300 and 600, 460 gives 600. From 600
    // up nothing is higher, so the highest entry itself comes back. Only an empty map gives no
    // value.
    std::optional<std::pair<int32_t, LogPointGrade>> CalculateNextGradeByPoint(int32_t point) const override {
        std::optional<std::pair<int32_t, LogPointGrade>> highest;
        for (const auto& [key, grade] : grades) {
            if (key > point) return std::make_pair(key, grade);
            if (!highest || key > highest->first) highest = std::make_pair(key, grade);
        }
        return highest;
    }
};

// The using declaration keeps any other Event overloads of the base callable; the override alone
// would hide them.
class RecordingAnalytics : public IAnalyticsEventLogger {
  public:
    using IAnalyticsEventLogger::Event;
    // Flattens an event into one string that tests compare whole: type, number and text joined by
    // colons, as in "BuyCharacter:0:502002".
    void Event(EventType type, float fParam, const std::string& sParam) override {
        events.push_back(EnumToString(type) + ":" + Format("{0}", fParam) + ":" + sParam);
    }
    std::vector<std::string> events;
};

// Owns a directory with a name of its own, so tests running side by side do not share settings
// files.
class ScratchDir {
  public:
    ScratchDir() {
        // mkdtemp overwrites the six X characters in place, so it needs this writable string,
        // which afterwards holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "qel-dialogs-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~ScratchDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// The sample's shape: two scenarios (the second on promotion and sold), three characters,
// every difficulty but End, two languages and two fate levels.
inline void LoadDesignRows(DesignTables& tables) {
    using namespace GameCommon::Data;
    // The second scenario's promotion ends a month after the fixture's clock time, so it is still
    // running in the tests.
    tables.Load<Scenario>(R"([
      {"Id": 1080001, "Name": "등불 없는 광산", "SortOrder": 1,
       "Synopsis": "마을을 밝히던 광산의 등불이 꺼졌다. 어둠 속으로 내려가 등불을 되찾아야 한다."},
      {"Id": 1080002, "Name": "안개 늪의 마녀", "SortOrder": 2, "CharacterId": 1060003,
       "Synopsis": "스승이 안개가 되어 늪을 삼켰다.", "PromotionEnd": "2024-04-01T00:00:00"}
    ])");
    tables.Load<Character>(R"([
      {"Id": 1060001, "Name": "떠돌이 기사", "Class": "Warrior", "Desc": "주군을 잃고 길을 떠난 기사.",
       "Ability": "단단한 방어력과 높은 체력으로 오래 버틴다."},
      {"Id": 1060002, "Name": "숲의 사냥꾼", "Class": "Hunter", "Desc": "깊은 숲에서 자란 사냥꾼.",
       "Ability": "높은 치명타와 회피."},
      {"Id": 1060003, "Name": "안개 마녀 셀라", "Class": "Wizard", "Desc": "안개 늪의 마녀.",
       "Ability": "화상을 남긴다."}
    ])");
    // Only 2030003 and 2030004 carry extra points, 50 and 100.
    tables.Load<Vrel::PellanSupport::GameCommon::Data::Difficulty>(R"([
      {"Id": 2030001, "Name": "연습", "Text": ["기록되지 않습니다.", "언제든 선택할 수 있습니다."]},
      {"Id": 2030002, "Name": "모험가", "Text": ["기본 난이도입니다.", "언제든 선택할 수 있습니다."]},
      {"Id": 2030003, "Name": "숙련자", "ExtraPoint": 50, "Text": ["몬스터가 강해집니다.", "모험가 난이도를 클리어하면 열립니다."]},
      {"Id": 2030004, "Name": "베테랑", "ExtraPoint": 100, "Text": ["더 강해집니다.", "숙련자 난이도를 클리어하면 열립니다."]},
      {"Id": 2030005, "Name": "영웅", "Text": ["영웅의 길.", "베테랑 난이도를 클리어하면 열립니다."]},
      {"Id": 2030006, "Name": "전설", "Text": ["전설의 길.", "영웅 난이도를 클리어하면 열립니다."]},
      {"Id": 2030008, "Name": "종말", "Text": ["끝.", "끝의 앞을 클리어하면 열립니다."]}
    ])");
    // The number in Goods is the id of a row loaded above. Character 1060001 and scenario 1080001
    // have no product; the fixture's account owns both from the start.
    tables.Load<Vrel::PellanSupport::GameCommon::Data::ShopProduct>(R"([
      {"Id": 502002, "Name": "숲의 사냥꾼", "OnSale": true, "Type": "Character", "PaymentType": "Gem",
       "Price": 300, "Goods": ["C:1060002"]},
      {"Id": 502003, "Name": "안개 마녀 셀라", "OnSale": true, "Type": "Character", "PaymentType": "Gem",
       "Price": 500, "Goods": ["C:1060003"]},
      {"Id": 503202, "Name": "안개 늪의 마녀", "OnSale": true, "Type": "Scenario", "PaymentType": "Gem",
       "Price": 800, "Goods": ["O:1080002"]}
    ])");
    tables.Load<LocalizationInfo>(R"([
      {"Id": 830023, "Language": "Korean", "IsEnable": true, "Name": "한국어", "KeyCode": "ko"},
      {"Id": 830010, "Language": "English", "IsEnable": true, "Name": "English", "KeyCode": "en"},
      {"Id": 830022, "Language": "Japanese", "IsEnable": false, "Name": "日本語", "KeyCode": "ja"}
    ])");
    // The second row's 250 is the figure the play log shows after the slash at fate level 2. The
    // final row has no next step.
    tables.Load<Vrel::PellanSupport::GameCommon::Data::FateLevel>(R"([
      {"Id": 9010101, "ExpToNext": 100}, {"Id": 9010102, "ExpToNext": 250}, {"Id": 9010103, "IsFinal": true}
    ])");
}

class DialogsTest : public ::testing::Test {
  protected:
    using Uc = Vrel::PellanSupport::GameCommon::Model::TrackableUserContext;

    DialogsTest() : settings(scratch.path / "data"), settingsScope(settings) {}

    void SetUp() override {
        // Cleared at the start too, so nothing left by an earlier test in the same process reaches
        // this one.
        Nls::Reset();
        UiServices::Reset();
        G::Clear();
        // Expected texts depend on this instant, such as the time left on a promotion and whether
        // experience was earned today.
        clock = std::make_shared<FakeDeviceClock>(DateTime(2024, 3, 1, 12, 0, 0, DateTimeKind::Utc));
        Clock::Reset(clock);
        LoadDesignRows(tables);
        auto rule = std::make_shared<GameCommon::Data::GameRule>();
        // The start question quotes this limit, so a test can tell it from a fixed number.
        rule->PlayLog.DailyExpLimit = 5;
        GameCommon::Data::GameRule::SetData(rule);

        MessageBox::RegisterTemplate();
        MessageBox::SetTemplate(platform::ui::ObjectTemplate<MessageBox>(MessageBox::kTemplateAddress));
        SelectScenarioDialog::RegisterTemplate();
        SelectCharacterDialog::RegisterTemplate();
        SettingDialog::RegisterTemplate();
        PlayLogDialog::RegisterTemplate();

        platform::ui::Node& screen = platform::ui::Node::Create("Screen");
        preferences = &screen.AddComponent<Preferences>();
        preferences->SetEndPointName("Test");
        G::SetPreferences(preferences);
        canvas = &UiDialogCanvas::Build(&screen);

        uc = std::make_shared<Uc>();
        // Fate level 2 with 40 experience is what the play log prints as "2 ( 40 / 250 )".
        uc->User()->SetFateLevel(2);
        uc->User()->SetGemCash(1000);
        uc->User()->SetGemEvent(250);
        uc->Statistics()->SetFateExp(40);
        // The account owns one character and one scenario; the other rows are left to be bought.
        uc->Characters()->Add(1060001, std::make_shared<Vrel::PellanSupport::GameCommon::Model::UserCharacter>(1));
        uc->Scenarios()->Add(1080001, std::make_shared<Vrel::PellanSupport::GameCommon::Model::UserScenario>(1, 0));
        keeper.SetTrackableUserContext(uc);
    }
    // Runs before the members are destroyed, so the globals let go of the preferences, rule and
    // clock while those still exist.
    void TearDown() override {
        MessageBox::SetTemplate({});
        GameCommon::Data::GameRule::SetData(nullptr);
        G::Clear();
        UiServices::Reset();
        Clock::Reset();
    }

    // Past a dialog's opening fade.
    void Settle() { ui.StepSeconds(0.5); }

    // Members are destroyed in reverse order, so the directory is removed only after the settings
    // stored in it are gone.
    ScratchDir scratch;
    platform::StoredSettings settings;
    platform::StoredSettings::Scope settingsScope;
    // Before the scene: sources of the dialogs go first.
    platform::AudioSink sink;
    platform::AudioSink::Scope sinkScope{sink};
    platform::term::TerminalDriver term;
    // Refers into term and must stay declared after it.
    platform::ui::HeadlessDriver& ui = term.Ui();
    UiDialogManager manager;
    UiDialogManager::Scope scope{manager};
    UiDialogCanvas* canvas = nullptr;
    DesignTables tables;
    std::shared_ptr<FakeDeviceClock> clock;
    Preferences* preferences = nullptr;
    std::shared_ptr<Uc> uc;
    // Works on the same account as uc, so a change a test makes through uc reaches the dialogs.
    Vrel::TrackableUserContextKeeper keeper;
    ScriptedBuyer buyer;
    FakePlayLogRules rules;
    RecordingAnalytics analytics;
};

}  // namespace qel::testing
