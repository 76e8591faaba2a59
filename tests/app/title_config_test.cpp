// The title's configuration loop and login failures against the loopback server, driven by
// its settings and its fault plan.
#include <gtest/gtest.h>

#include <string>

#include "app/services/build_settings.h"
#include "core/nls.h"
#include "app/game_component.h"
#include "title_fixture.h"

namespace qel {
namespace {

using testing::TitleTest;

// Counts lines that contain the needle, not occurrences: a line holding it twice adds one.
int CountLines(const std::vector<std::string>& lines, std::string_view needle) {
    int count = 0;
    for (const auto& line : lines) count += line.find(needle) != std::string::npos ? 1 : 0;
    return count;
}

TEST_F(TitleTest, AConfigurationThatDoesNotArriveOffersARetry) {
    // The fault has a count of 1, so it uses itself up on the first request and the retry after
    // "Yes" gets a real configuration.
    StartServer(test::ServerProcess::Options().WithFaults(
        R"({"rules": [{"endpoint": "serviceConfig", "fault": "drop", "count": 1}]})"));
    Launch();
    UntilTitleStops();
    ASSERT_TRUE(Title()->IsBoxShowing()) << ui.Dump();
    EXPECT_EQ(BoxTitle(), "점속 오류");
    EXPECT_EQ(BoxMessage(), "서버 정보를 가져오는데 실패했습니다.\n다시 시도 하시겠습니까?");
    // The picture has to be taken before the answer, while the box is still on the screen.
    ExpectGoldenScreen("title_configuration_retry");
    Answer("Yes");
    UntilTitleStops();
    EXPECT_TRUE(Title()->WaitingForTouch()) << ui.Dump();
    EXPECT_EQ(quits, 0);
}

TEST_F(TitleTest, NoOnTheRetryBoxExitsTheGame) {
    StartServer(test::ServerProcess::Options().WithFaults(
        R"({"rules": [{"endpoint": "serviceConfig", "fault": "httpStatus", "httpStatus": 503, "count": -1}]})"));
    Launch();
    UntilTitleStops();
    ASSERT_TRUE(Title()->IsBoxShowing());
    Answer("No");
    // This wait is itself the check: Pump throws when the exit does not come in time. The
    // fixture's exit hook raises the counter instead of ending the process.
    Pump([this] { return quits > 0; });
    EXPECT_FALSE(G::RemoteKeeper().HasUserContext());
}

TEST_F(TitleTest, TheBackKeyAnswersTheRetryBoxWithYes) {
    StartServer(test::ServerProcess::Options().WithFaults(
        R"({"rules": [{"endpoint": "serviceConfig", "fault": "drop", "count": 1}]})"));
    Launch();
    UntilTitleStops();
    ASSERT_TRUE(Title()->IsBoxShowing());
    // The test presses no button. Reaching the touch prompt afterwards shows that Back took the
    // retry, since "No" would have led to the exit.
    ui.Back();
    UntilTitleStops();
    EXPECT_TRUE(Title()->WaitingForTouch()) << ui.Dump();
}

// One configuration that blocks the start: the server settings as JSON, the box they must produce,
// and whether "Ok" opens the store.
struct GateCase {
    const char* name;
    const char* settings;
    const char* boxTitle;
    const char* boxMessage;
    bool storeLink;
};

class ConfigurationGateTest : public TitleTest, public ::testing::WithParamInterface<GateCase> {};

// Both gates hold the title on every pass of its loop, for as long as the configuration says so.
TEST_P(ConfigurationGateTest, TheGateShowsItsNoticeOnEveryPass) {
    const GateCase& c = GetParam();
    StartServer(test::ServerProcess::Options().WithSettings(c.settings));
    Launch();
    // The second pass proves that "Ok" leads back to the same notice and not past it.
    for (int pass = 0; pass < 2; ++pass) {
        UntilTitleStops();
        ASSERT_TRUE(Title()->IsBoxShowing()) << ui.Dump();
        EXPECT_EQ(BoxTitle(), c.boxTitle);
        EXPECT_EQ(BoxMessage(), c.boxMessage);
        Answer("Ok");
        // UntilTitleStops returns at once while a box is showing, so these frames let the answered
        // box go. Without them the second pass could read the first box again.
        ui.StepFrames(2);
    }
    EXPECT_FALSE(G::RemoteKeeper().HasUserContext()) << "nothing logs in past the gate";
    if (c.storeLink) {
        // One link for each of the two passes. The size is asserted first because the next line
        // indexes the list.
        ASSERT_EQ(device.OpenedUrls().size(), 2u);
        EXPECT_EQ(device.OpenedUrls()[0], "market://details?id=dev.qel.client");
    } else {
        EXPECT_TRUE(device.OpenedUrls().empty());
    }
}

// The Maintenance case also demands version 47, which this build does not meet, yet it expects the
// maintenance text and no store link: downtime takes precedence over the version. The version
// cases hold only while the build is below 47 here and above 45 in the QA test, so a change of the
// app version can break them.
INSTANTIATE_TEST_SUITE_P(
    Gates, ConfigurationGateTest,
    ::testing::Values(GateCase{"Maintenance", R"({"downtime": true, "appVersionMin": 47})", "로그인 실패",
                               "시스템 점검 중입니다.\n이용에 불편을 드려 대단히 죄송합니다.", false},
                      GateCase{"TooOldAVersion", R"({"appVersionMin": 47})", "알림",
                               "새 버전이 업데이트 되었습니다!\n스토어로 이동합니다.", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TitleTest, TooNewAVersionOnThePublicEndPointSwitchesToQa) {
    // The fixture starts on the Localhost target, and the switch to QA is tested from the public
    // one.
    BuildSettings::SetTarget(std::string(BuildSettings::PublicTarget));
    StartServer(test::ServerProcess::Options().WithSettings(R"({"appVersionMax": 45})"));
    // The QA server takes this version.
    test::ServerProcess qa(test::ServerProcess::Options().WithAssets(*test::ServerProcess::PackedAssets()));
    // Must follow StartServer, which points the Qa end point at the first server too. Only the
    // port changes, as both servers run on the same host.
    config.SetOverride("serverEndPoints.Qa.port", std::to_string(qa.Port()));
    TitleScene::Options options;
    options.config = &config;
    options.http = &http;
    options.services = services.get();
    RegisterTitleScreens(loader, options);
    loader.LoadScreen("entry");
    Pump([this] { return Title() != nullptr; });
    UntilTitleStops();
    ASSERT_TRUE(Title()->WaitingForTouch()) << ui.Dump();
    EXPECT_EQ(BuildSettings::Target(), "Qa");
    EXPECT_EQ(G::Comm()->EndPointName(), "Qa") << "the login went to the QA gateway";
    // The two logs tell the servers apart: each handed out its configuration once, the login went
    // to QA alone, and the assets were fetched from the first server.
    EXPECT_EQ(CountLines(server->LogLines(), "serviceConfig"), 1);
    EXPECT_EQ(CountLines(qa.LogLines(), "serviceConfig"), 1);
    EXPECT_GE(CountLines(qa.LogLines(), "PqLogin"), 1);
    EXPECT_EQ(CountLines(server->LogLines(), "PqLogin"), 0);
    EXPECT_GE(CountLines(server->LogLines(), "assets"), 1) << "the assets stay those of the public configuration";
}

// Without the download the design tables are missing: the title offers a retry or the exit
// instead of waiting for ever, and a retry once the assets are served gets the game ready.
TEST_F(TitleTest, AReadySequenceThatFailsOffersARetry) {
    // One failed asset request is enough to fail the ready sequence. The retry is then served
    // normally.
    StartServer(test::ServerProcess::Options().WithFaults(
        R"({"rules": [{"endpoint": "assets", "fault": "httpStatus", "httpStatus": 500, "count": 1}]})"));
    Launch();
    UntilTitleStops();
    ASSERT_TRUE(Title()->IsBoxShowing()) << ui.Dump();
    EXPECT_EQ(BoxMessage(), "게임 자료를 불러오지 못했습니다.\n다시 시도하시겠습니까?");
    EXPECT_FALSE(G::GameComponent()->IsReady());
    EXPECT_EQ(G::GameComponent()->State(), GameComponent::ReadyState::Failed);
    Answer("Yes");
    UntilTitleStops();
    ASSERT_TRUE(Title()->WaitingForTouch()) << ui.Dump();
    EXPECT_TRUE(G::GameComponent()->IsReady());

    // The new fault plan is set before the server is stopped and started again. The port is read
    // afresh afterwards because it may differ, and only Localhost is updated since Restart goes
    // back to that target.
    server->SetFaults(R"({"rules": [{"endpoint": "assets", "fault": "httpStatus", "httpStatus": 500, "count": -1}]})");
    server->Stop();
    server->Start();
    config.SetOverride("serverEndPoints.Localhost.port", std::to_string(server->Port()));
    // The downloaded files of the first start are kept; only a cache without them fails again.
    std::filesystem::remove_all(scratch.path / "cache");
    Restart();
    UntilTitleStops();
    ASSERT_TRUE(Title()->IsBoxShowing()) << ui.Dump();
    // Written as a plain condition so that a wrong box reports both its title and its message in
    // one failure.
    if (BoxTitle() != "알림" || BoxMessage().find("게임 자료") == std::string::npos) {
        FAIL() << BoxTitle() << ": " << BoxMessage();
    }
    Answer("No");
    Pump([this] { return quits > 0; });
}

TEST_F(TitleTest, ARefusedLoginShowsItsCodeAndYesLogsInAgain) {
    // The reply code is -100 while the box shows 100, so the sign is dropped for display. The
    // login after "Yes" is expected to succeed, so the test relies on this rule not striking a
    // second time.
    StartServer(test::ServerProcess::Options().WithFaults(
        R"({"rules": [{"endpoint": "gateway", "message": "PqLogin", "fault": "replyCode", "replyCode": -100}]})"));
    Launch();
    UntilTitleStops();
    ASSERT_TRUE(Title()->IsBoxShowing()) << ui.Dump();
    EXPECT_EQ(BoxTitle(), "로그인 실패");
    const std::string code = Nls::TryFormat("ErrorCode#{0}.{1}", 100, std::string("PlayGamesSignIn"));
    // Searching backwards from position 0 can match only at the start, so this requires the code
    // to be the first line of the message.
    EXPECT_EQ(BoxMessage().rfind(code + "\n", 0), 0u) << BoxMessage();
    EXPECT_NE(BoxMessage().find("계정 정보를 가져오는데 실패했습니다."), std::string::npos);
    ExpectGoldenScreen("title_login_failed");
    Answer("Yes");
    UntilTitleStops();
    EXPECT_TRUE(Title()->WaitingForTouch()) << ui.Dump();
    EXPECT_TRUE(G::RemoteKeeper().HasUserContext());
}

}  // namespace
}  // namespace qel
