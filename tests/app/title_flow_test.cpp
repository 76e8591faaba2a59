// The road from starting the program to the "starting" screen, against the real loopback
// server: sign-in, login, the configuration loop and the ready sequence.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/achievement_manager.h"
#include "app/services/device_config.h"
#include "app/store/in_app_purchase_manager.h"
#include "data/achievement.h"
#include "platform/settings/stored_settings.h"
#include "title_fixture.h"
#include "ui/message_box.h"

namespace qel {
namespace {

using testing::TitleTest;
using Mode = platform::services::GameServices::SignInMode;

// A line counts once however often the needle occurs in it. Server logs are compared this way to
// see how many requests of a kind arrived.
int CountLines(const std::vector<std::string>& lines, std::string_view needle) {
    int count = 0;
    for (const auto& line : lines) count += line.find(needle) != std::string::npos ? 1 : 0;
    return count;
}

// Reads in binary so the bytes are compared unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(TitleTest, AFirstStartSignsUpAGuestAndTheSecondLogsInAsTheSameGuest) {
    // Has to come before Launch, which hands the current services object to the title. The
    // fixture's constructor had set up services whose sign-in succeeds.
    UseServices(Mode::Failure);
    StartServer();
    Launch();
    UntilTitleStops();
    // The platform sign-in failed: its notice first, then the guest road.
    ASSERT_TRUE(Title()->IsBoxShowing()) << ui.Dump();
    EXPECT_EQ(BoxTitle(), "알림");
    EXPECT_NE(BoxMessage().find("구글 계정연동에 실패하였습니다."), std::string::npos) << BoxMessage();
    Answer("Ok");
    UntilTitleStops();
    ASSERT_TRUE(Title()->WaitingForTouch()) << ui.Dump();
    ASSERT_TRUE(G::RemoteKeeper().HasUserContext());
    // Kept for the comparison after the restart, which clears the user context.
    const std::string tag = G::RemoteKeeper().GetUserTag();
    EXPECT_TRUE(G::GameComponent()->IsReady());
    EXPECT_EQ(G::GameComponent()->LastDownloadOk(), std::optional<bool>(true)) << "the tables came as the download";
    EXPECT_FALSE(G::GameComponent()->HasLinkedAuth());
    EXPECT_NE(ui.ReadText("Title/Ui/Version").value_or("").find(tag), std::string::npos);
    // Taken before the touch, as the next step leaves this screen. The fixture replaces the
    // account's tag in the text, so a new guest on each run still matches the file.
    ExpectGoldenScreen("title_touch_to_start");

    TouchToStart();
    // A new player: the main screen with the account's gems, and the scenario selection over it.
    Pump([this] { return ScenarioSelectionShown(); });
    EXPECT_EQ(ui.ReadText("Starting/Main/TopBar/Gem").value_or(""), "보석 100");

    // The guest token is kept encrypted under the end point's key, in a private file.
    const auto key = "Qel:Localhost:GuestAuthToken";
    const std::string stored = platform::StoredSettings::Current().GetString(key);
    EXPECT_FALSE(stored.empty());
    // The mask 0777 drops the file type bits from the mode and leaves the permissions; 0600 is
    // read and write for the owner alone.
    struct stat info {};
    ASSERT_EQ(stat(settings.File().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(CountLines(server->LogLines(), "signUp"), 1);

    // Clears the scene, the hub and the account, but keeps the stored settings and the running
    // server. The guest can therefore come back only through what was stored on the first start.
    Restart();
    UntilTitleStops();
    // The sign-in notice may or may not appear on a later start, and the test accepts both.
    if (Title()->IsBoxShowing()) Answer("Ok");
    UntilTitleStops();
    ASSERT_TRUE(Title()->WaitingForTouch());
    EXPECT_EQ(G::RemoteKeeper().GetUserTag(), tag) << "the stored guest token logged in again";
    // The same server process has run through both starts and its log covers both, so a count
    // still at 1 means the second start added none.
    EXPECT_EQ(CountLines(server->LogLines(), "signUp"), 1) << "no second sign-up";
    // The token itself appears nowhere in the settings file or the log.
    const std::string token = Authenticator(*G::Comm()).GuestAuthToken();
    // An empty token would be found at position 0 of any text and make the two searches below fail
    // for the wrong reason.
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(ReadAll(settings.File()).find(token), std::string::npos);
    EXPECT_EQ(ReadAll(platform::LogFile(config)).find(token), std::string::npos);
}

// The language table is part of what the application ships; without it the start goes on in
// Korean and leaves the device's language unset.
TEST_F(TitleTest, AMissingLanguageTableIsLoggedAndTheStartGoesOnInKorean) {
    // Removes the file from the test's own copy under the scratch folder, so the packed assets
    // other tests copy from stay whole. It must be gone before Launch for the start to miss it.
    std::filesystem::remove(scratch.path / "assets/Assets/AssetDatabase/App/Tables/LocalizationInfoTable.json.txt");
    StartServer();
    Launch();
    UntilTitleStops();
    if (Title()->IsBoxShowing()) Answer("Ok");
    UntilTitleStops();
    ASSERT_TRUE(Title()->WaitingForTouch()) << ui.Dump();
    EXPECT_EQ(DeviceConfig::Load().LanguageCode, LanguageCode::None);
    EXPECT_NE(ReadAll(platform::LogFile(config)).find("the language table LocalizationInfoTable did not load"),
              std::string::npos);
}

// One outcome of the platform sign-in and what must follow from it: whether a notice is shown
// first, which kind of account results, and whether achievements can be reported.
struct SignInCase {
    const char* name;
    Mode mode;
    double timeout;
    bool notice;
    Authenticator::AuthType expected;
    // Signed in to the platform services (so achievements report), whatever the code was.
    bool signedIn;
};

class PlatformSignInTest : public TitleTest, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(PlatformSignInTest, EachOutcomeOfThePlatformReachesAnAccount) {
    const SignInCase& c = GetParam();
    // The time limit belongs to the services object, so it has to be given before Launch starts
    // the sign-in.
    UseServices(c.mode, c.timeout);
    StartServer();
    Launch();
    UntilTitleStops();
    if (c.notice) {
        ASSERT_TRUE(Title()->IsBoxShowing()) << ui.Dump();
        EXPECT_EQ(BoxTitle(), "알림");
        Answer("Ok");
        UntilTitleStops();
    }
    ASSERT_TRUE(Title()->WaitingForTouch()) << ui.Dump();
    ASSERT_TRUE(G::RemoteKeeper().HasUserContext());
    // Compares two truth values, so a guest case also proves that no link is claimed.
    EXPECT_EQ(G::GameComponent()->HasLinkedAuth(), c.expected == Authenticator::AuthType::PlayGamesSignIn);
    const bool signedIn = c.signedIn;
    EXPECT_EQ(G::AchievementManager()->Controller().IsReady(), signedIn);

    // A new adventure as a warrior reports its achievement only when signed in.
    G::AchievementManager()->Notify(AchievementManager::NotiInfo_StartGame(GameCommon::Data::ClassType::Warrior));
    // The report is not expected at once. The frames let it go through, and in the cases without a
    // sign-in they give a wrong report time to appear.
    ui.StepFrames(3);
    const auto reported = services->ReportedAchievements();
    if (signedIn) {
        // Asserted, because the next lines index the first entry.
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].id, "qel_dev_start_warrior") << "a development target reports the Hot ids";
        EXPECT_EQ(reported[0].progress, 100);
    } else {
        EXPECT_TRUE(reported.empty());
    }
}

// EmptyCode is the case that separates the last two columns: the player is signed in to the
// platform, but without a code the account is still a guest. The silent case uses a limit of 1
// second because the fixture's waits give up after 60, so the usual 120 would never run out in
// time.
INSTANTIATE_TEST_SUITE_P(
    Roads, PlatformSignInTest,
    ::testing::Values(SignInCase{"Success", Mode::Success, 120, false, Authenticator::AuthType::PlayGamesSignIn, true},
                      SignInCase{"Failure", Mode::Failure, 120, true, Authenticator::AuthType::Guest, false},
                      SignInCase{"EmptyCode", Mode::EmptyCode, 120, true, Authenticator::AuthType::Guest, true},
                      SignInCase{"NoAnswerWithinTheLimit", Mode::Silent, 1, true, Authenticator::AuthType::Guest,
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// The notice flag tells whether a box must be dismissed before the title waits for the touch; the
// warned flag tells which box the purchase must open first.
struct PurchaseWarningCase {
    const char* name;
    Mode mode;
    bool notice;
    bool warned;
};

class PurchaseWarningTest : public TitleTest, public ::testing::WithParamInterface<PurchaseWarningCase> {};

// Tells the two kinds of account apart by the first message box after Purchase: a guest gets a
// question, a linked account the payment notice.
TEST_P(PurchaseWarningTest, OnlyAnAccountWithoutAPlatformLinkIsWarnedBeforePaying) {
    const PurchaseWarningCase& c = GetParam();
    UseServices(c.mode);
    StartServer();
    Launch();
    UntilTitleStops();
    if (c.notice) {
        Answer("Ok");
        UntilTitleStops();
    }
    ASSERT_TRUE(Title()->WaitingForTouch()) << ui.Dump();
    InAppPurchaseManager* purchases = G::InAppPurchaseManager();
    ASSERT_NE(purchases, nullptr);
    // Shared ownership lets the callback keep its counter alive. In the linked case the test
    // returns while the payment notice is still up, and the purchase may outlive this scope.
    auto exits = std::make_shared<int>(0);
    // The payment step is a coroutine that finishes at once, and of the callbacks only the last is
    // counted, the one expected after a "No".
    purchases->Purchase(
        500001, [](const InAppPurchaseManager::ShopProduct&) -> platform::Task<void> { co_return; }, [] {},
        [](int32_t) {}, [exits] { ++*exits; });
    Pump([this] { return ShownDialog<MessageBox>() != nullptr; });
    MessageBox* box = ShownDialog<MessageBox>();
    // The label reference may be empty. The text is then empty too, and the comparison below fails
    // instead of the test crashing.
    const std::string text = box->_message.Get() ? box->_message.Get()->GetText() : std::string();
    if (!c.warned) {
        EXPECT_EQ(text, "결제 중입니다...") << "a linked account goes straight to paying";
        // The linked case is settled by the first box; the rest concerns the answer to the
        // warning.
        return;
    }
    EXPECT_EQ(text, "계정연동 없이 진행되는 결제입니다.\n(소실될 경우 복구가 불가능합니다.)\n계속하시겠습니까?");
    box->ClickNo();
    // Waits for both signs of the end, one exit callback and no running purchase, so that the
    // check for a leftover box does not look too early.
    Pump([&] { return *exits == 1 && !purchases->IsPurchaseRunning(); });
    EXPECT_EQ(ShownDialog<MessageBox>(), nullptr) << "no loading box after a no";
}

// The sign-in mode decides the kind of account: success links it to the platform, failure leaves a
// guest who has a notice to dismiss first.
INSTANTIATE_TEST_SUITE_P(
    SignIns, PurchaseWarningTest,
    ::testing::Values(PurchaseWarningCase{"PlatformSignIn", Mode::Success, false, false},
                      PurchaseWarningCase{"Guest", Mode::Failure, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qel
