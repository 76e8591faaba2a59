// qel-tool account: the readable JSON of a snapshot or a change set encodes to bytes that decode back
// to the same JSON, and a JSON at fault is refused with the path of the value.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/json/json.h"
#include "tool_run.h"

namespace qel {
namespace {

using testing::RunTool;
using testing::ToolOutput;

// The dates already have the seven fraction digits that decoding must print, since the round trip
// compares whole documents. The fault cases below also search this text for exact pieces, so a
// change of spacing or of a value here can make their search fail.
constexpr const char* kSnapshot = R"({"Form": "Snapshot",
  "User": {"Tag": "tag-1", "Permission": "Tester", "RegisterTime": "2024-01-02T03:04:05.1234567", "Name": null,
           "GemCash": 5, "GemEvent": 60, "FateLevel": 7},
  "Statistics": {"PlayCount": 1, "HardestCleared": 2, "FateExp": 3, "DailyExpEarnCount": 4,
                 "ExpEarnDate": "2024-02-03T00:00:00.0000000"},
  "Characters": [{"Key": 1060001, "Value": {}}],
  "Scenarios": [{"Key": 1080001, "Value": {"HardestCleared": 2}}],
  "PaymentTypeTransactionCount": [{"Key": 1, "Value": 3}],
  "PackageProductState": [],
  "RewardedAds": [{"Key": 5, "Value": {"Count": 1, "RewardedDay": "2024-01-05T00:00:00.0000000"}}],
  "Subscriptions": [{"Key": 6, "Value": {"DeferExpiration": 0, "ExpiresAt": "2024-03-01T00:00:00.0000000"}}],
  "PlayLogs": [{"Key": 7, "Value": {"EndingEventID": 1, "Character": 1060001, "Scenario": 1080001, "Difficulty": 2,
                                   "IsGiveup": false}}]})";

// Only what changed: a user record change names its changed fields alone.
constexpr const char* kChanges = R"({"Form": "Changes",
  "UserTracker": {"Permission": "Developer", "Name": "new name", "GemCash": 3},
  "StatisticsTracker": {"FateExp": 9, "ExpEarnDate": "2024-01-02T00:00:00.0000000"},
  "CharactersTracker": [{"Operation": "Add", "Key": 1060002, "NewValue": {}}],
  "ScenariosTracker": [],
  "PaymentTypeTransactionCountTracker": [],
  "PackageProductStateTracker": [],
  "RewardedAdsTracker": [],
  "SubscriptionsTracker": [],
  "PlayLogsTracker": []})";

class AccountCommandTest : public testing::ToolTest {
  protected:
    // The stream is a temporary, so it is flushed and closed at the end of its statement, before
    // the tool gets the path. A second call with the same name overwrites the file.
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string file = (directory / name).string();
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // The JSON encoded and decoded again as the form.
    platform::json::Json RoundTrip(const std::string& json, const std::string& form) const {
        // Encode gets the file alone, as the JSON names its form in the Form member, while decode
        // has to be told the form.
        const ToolOutput encoded = RunTool("account encode " + Write("in.json", json));
        // A fatal assertion needs a function returning void, so a failed encoding is only recorded
        // here and the decoding still runs.
        EXPECT_EQ(encoded.status, 0) << encoded.text;
        // The encoded data is taken from the first output line. Its newline must go, since it
        // would end the shell command before the redirection; without one, find gives npos and
        // substr takes the whole text.
        const ToolOutput decoded =
            RunTool("account decode " + form + " " + encoded.text.substr(0, encoded.text.find('\n')));
        EXPECT_EQ(decoded.status, 0) << decoded.text;
        return platform::json::Parse(decoded.text);
    }
};

TEST_F(AccountCommandTest, ASnapshotAndAChangeSetComeBackAsTheSameJsonInTheSameOrder) {
    EXPECT_EQ(RoundTrip(kSnapshot, "snapshot"), platform::json::Parse(kSnapshot));
    EXPECT_EQ(RoundTrip(kChanges, "changes"), platform::json::Parse(kChanges));
}

TEST_F(AccountCommandTest, AJsonAtFaultIsRefusedWithThePathOfTheValue) {
    struct Case {
        std::string from;
        std::string to;
        std::string error;
    };
    // Each replacement leaves valid JSON, so the tool must refuse the value and not the syntax:
    // dropping GemCash takes its comma along, and 4294967296 is 2^32, one more than 32 unsigned
    // bits hold.
    const Case cases[] = {
        {R"("GemCash": 5, )", "", R"($.User: the member "GemCash" is missing)"},
        {R"("PlayCount": 1,)", R"("PlayCount": 1, "Extra": 1,)", R"($.Statistics: unknown member "Extra")"},
        {R"("FateLevel": 7)", R"("FateLevel": "7")", "$.User.FateLevel: expected an integer"},
        {R"("GemEvent": 60)", R"("GemEvent": 4294967296)", "$.User.GemEvent: the integer is out of range"},
        {R"("Permission": "Tester")", R"("Permission": "King")", R"("King" is no member of UserPermission)"},
        {"2024-02-03T00:00:00.0000000", "yesterday", R"($.Statistics.ExpEarnDate: "yesterday" is no date-time)"},
    };
    for (const Case& c : cases) {
        std::string json = kSnapshot;
        // Each case starts from a new copy, so one fault is present at a time. The check must stop
        // the test, because replace throws when find has given npos.
        ASSERT_NE(json.find(c.from), std::string::npos) << c.from;
        json.replace(json.find(c.from), c.from.size(), c.to);
        const ToolOutput output = RunTool("account encode " + Write("bad.json", json));
        EXPECT_EQ(output.status, 2) << c.error;
        EXPECT_NE(output.text.find(c.error), std::string::npos) << output.text;
    }

    std::string changes = kChanges;
    // The text searched for is 12 characters long. The comma after it stays, so the result reads
    // "FateExp": 9, "Bogus": 1, and goes on with ExpEarnDate.
    changes.replace(changes.find(R"("FateExp": 9)"), 12, R"("FateExp": 9, "Bogus": 1)");
    const ToolOutput output = RunTool("account encode " + Write("bad.json", changes));
    EXPECT_EQ(output.status, 2);
    EXPECT_NE(output.text.find(R"($.StatisticsTracker: unknown member "Bogus")"), std::string::npos) << output.text;
}

}  // namespace
}  // namespace qel
