// protoc, a decoder we did not write, reads our account bytes against account.proto, and our
// reader reads what protoc encodes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account_fixture.h"
#include "userdata/trackable_user_context.h"
#include "userdata/user_context_io.h"
#include "userdata/vrel_user_extensions.h"

namespace qel {
namespace {

using namespace Vrel::PellanSupport::GameCommon::Model;
using testing::Hex;
using Vrel::UserContextIO;

// Serves both as the import root and as the prefix of the schema path, because protoc accepts an
// input file only when it lies under a directory given with -I.
const std::string kProtoDir = std::string(QEL_SOURCE_DIR) + "/tests/userdata";

// A file that is removed when the test ends.
class TempFile {
  public:
    // mkstemp writes the chosen name over the X's, so the template must be a writable array, not a
    // pointer to a literal. The file exists from then on; the descriptor is closed at once because
    // only the path is used.
    TempFile() {
        char name[] = "/tmp/qel-account-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        _path = name;
    }
    ~TempFile() { std::remove(_path.c_str()); }
    // A copy would hold the same path, and the first of the two to be destroyed would remove the
    // file under the other.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return _path; }

  private:
    std::string _path;
};

// Runs protoc with input on its standard input; its output, or none when it failed.
std::optional<std::string> Protoc(const std::string& mode, const std::string& message, const std::string& input) {
    // Both files live until the function returns, so they are removed on the failure path too.
    TempFile in;
    TempFile out;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before protoc reads it.
    std::ofstream(in.Path(), std::ios::binary) << input;
    // Standard error is redirected after standard output, so protoc's messages land in the same
    // file and can be shown when the run fails.
    const std::string command = "protoc --" + mode + "=qel.test." + message + " -I " + kProtoDir + " " + kProtoDir +
                                "/account.proto < " + in.Path() + " > " + out.Path() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream file(out.Path(), std::ios::binary);
    std::string output((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // ADD_FAILURE marks the test as failed without returning, which leaves this non-void function
    // free to return an empty optional; callers then stop at their ASSERT_TRUE.
    if (status != 0) {
        ADD_FAILURE() << "protoc failed: " << output;
        return std::nullopt;
    }
    return output;
}

// Copies by range rather than as a C string, so zero bytes in the message are kept.
std::string AsText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class UserContextProtoc : public ::testing::Test {
  protected:
    // The shell gives a nonzero status when it can't find protoc. A skip raised in SetUp also
    // keeps the test body from running.
    void SetUp() override {
        if (std::system("protoc --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "protoc is not installed";
    }
};

// The whole text is compared, so the order of entries counts: character 1060004 comes before
// 1060001. A key without a Value stands for a null record, while an empty Value block is a record
// whose fields are all left out. protoc prints the non-ASCII bytes of the tag as octal escapes.
TEST_F(UserContextProtoc, DecodesTheSnapshotOfAVariedAccountAsWeWroteIt) {
    const auto text =
        Protoc("decode", "UserContext", AsText(UserContextIO::SaveToBytes(testing::MakeVariedAccount().get())));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, R"(User {
  Tag: "\354\232\251\354\202\254#1234"
  Permission: 4
  RegisterTime {
    Value: 474801
    Unit: 1
  }
  Name: ""
  GemCash: 120
  GemEvent: -3
  FateLevel: 4
}
Statistics {
  PlayCount: 37
  HardestCleared: 3
  FateExp: 1510
  DailyExpEarnCount: 2
  ExpEarnDate {
    Value: 1709423999125
    Unit: 4
  }
}
Characters {
  Key: 1060004
  Value {
  }
}
Characters {
  Key: 1060001
}
Characters {
  Key: 1060002
  Value {
  }
}
Scenarios {
  Key: 1080002
  Value {
    HardestCleared: 2
  }
}
Scenarios {
  Key: 1080001
  Value {
  }
}
PaymentTypeTransactionCount {
  Key: 255
  Value: 18446744073709551615
}
PaymentTypeTransactionCount {
  Key: 0
  Value: 0
}
PackageProductState {
  Key: 1
  Value: 9223372036854775809
}
RewardedAds {
  Key: 600001
  Value {
    Count: 2
    RewardedDay {
      Value: 19783
    }
  }
}
RewardedAds {
  Key: 600002
  Value {
    RewardedDay {
      Value: -1
      Unit: 15
    }
  }
}
Subscriptions {
  Key: 5030001
  Value {
    DeferExpiration: 1
    ExpiresAt {
      Value: 1
      Unit: 15
    }
  }
}
Subscriptions {
  Key: 5030002
  Value {
    ExpiresAt {
      Value: -1
      Unit: 3
    }
  }
}
PlayLogs {
  Key: 36
  Value {
    EndingEventID: 4010001
    Character: 1
    Scenario: 1080001
    Difficulty: 2
  }
}
PlayLogs {
  Key: 37
  Value {
    EndingEventID: 4010002
    Character: 2
    Difficulty: 3
    IsGiveup: true
  }
}
PlayLogs {
  Key: 35
}
)");
}

TEST_F(UserContextProtoc, DecodesAChangeSetAndThePairList) {
    auto uc = std::make_shared<TrackableUserContext>();
    // Added before the tracker is attached, so the change list holds only the later removal of key
    // 7 and no addition.
    uc->Characters()->Add(7, std::make_shared<UserCharacter>());
    uc->SetTracker(std::make_shared<TrackableUserContextTracker>());
    uc->User()->SetGemEvent(-20);
    uc->User()->SetName("Hero");
    uc->Statistics()->SetExpEarnDate(DateTime(2024, 3, 1));
    uc->Characters()->Remove(7);
    uc->PackageProductState()->Add(0, 4);
    uc->RewardedAds()->Add(600001, std::make_shared<UserRewardedAd>(1, DateTime(2024, 3, 1)));

    // Dictionaries without changes still appear as empty trackers, whereas untouched fields of
    // User and Statistics are left out. The date 2024-03-01 appears as 19783, the days since
    // 1970-01-01, with no Unit written.
    const auto text = Protoc("decode", "UserContextTracker", AsText(Vrel::UserExtensions::ComputeChanges(*uc)));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, R"(UserTracker {
  Name {
    Value: "Hero"
  }
  GemEvent {
    Value: -20
  }
}
StatisticsTracker {
  ExpEarnDate {
    Value {
      Value: 19783
    }
  }
}
CharactersTracker {
  ChangeList {
    Operation: 2
    Key: 7
  }
}
ScenariosTracker {
}
PaymentTypeTransactionCountTracker {
}
PackageProductStateTracker {
  ChangeList {
    Operation: 1
    Key: 0
    NewValue: 4
  }
}
RewardedAdsTracker {
  ChangeList {
    Operation: 1
    Key: 600001
    NewValue {
      Count: 1
      RewardedDay {
        Value: 19783
      }
    }
  }
}
SubscriptionsTracker {
}
PlayLogsTracker {
}
)");

    // Saved on its own, the dictionary becomes a message with one Item for each pair, so it needs
    // a message type of its own to decode.
    const auto pairs =
        Protoc("decode", "RewardedAdPairList", AsText(UserContextIO::SaveToBytes(uc->RewardedAds().get())));
    ASSERT_TRUE(pairs);
    EXPECT_EQ(*pairs,
              "Item {\n  Key: 600001\n  Value {\n    Count: 1\n    RewardedDay {\n      Value: 19783\n    }\n  }\n}\n");
}

TEST_F(UserContextProtoc, WhatProtocEncodesOurReaderReadsAndOurWriterRepeats) {
    // Fields such as Name and GemEvent are left out on purpose: the byte comparison at the end
    // holds only if the writer leaves them out again.
    const auto bytes = Protoc("encode", "UserContext", R"(
        User { Tag: "t" Permission: 5 RegisterTime { Value: -1 Unit: 15 } GemCash: -7 }
        Statistics { PlayCount: 1 ExpEarnDate { Value: 123456789 Unit: 5 } }
        PlayLogs { Key: 1 Value { Scenario: 1080001 IsGiveup: true } }
        PlayLogs { Key: -4 }
    )");
    ASSERT_TRUE(bytes);
    const std::vector<uint8_t> raw(bytes->begin(), bytes->end());
    const auto uc = UserContextIO::LoadFromBytes(raw);
    EXPECT_EQ(uc->User()->Permission(), UserPermission::TestBot);
    EXPECT_EQ(uc->User()->GemCash(), -7);
    // Unit 5 counts ticks, so the value is added to the epoch unscaled.
    EXPECT_EQ(uc->Statistics()->ExpEarnDate().Ticks(), DateTime::UnixEpochTicks + 123456789);
    EXPECT_EQ(uc->PlayLogs()->At(-4), nullptr);
    // This also shows that key -4 was kept with its null record, since dropping the entry would
    // shorten the output.
    EXPECT_EQ(Hex(UserContextIO::SaveToBytes(uc.get())), Hex(raw));
}

}  // namespace
}  // namespace qel
