/*
 * Tests the account-level operations of UserExtensions, mostly with change sets recorded here.
 * ChangesOn records a change on a tracked copy; the bytes then go either to
 * ApplyUserContextChange, which waits for a frame and raises events, or to Restore, which accepts
 * just the changes a scenario run may make. Frames are driven by hand, so work that waits for one
 * does not happen before loop.Tick. Smaller groups cover the hashes of account parts, the
 * experience sum, the keeper and loading from a snapshot.
 */
#include "userdata/vrel_user_extensions.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account_fixture.h"
#include "base/base64.h"
#include "base/errors.h"
#include "core/game_event.h"
#include "core/i_game_event_listener.h"
#include "core/i_parameterized_game_event_listener.h"
#include "core/nls.h"
#include "core/parameterized_game_event.h"
#include "data/fate_level.h"
#include "data/table_type.h"
#include "platform/log.h"
#include "platform/task/frame_loop.h"
#include "userdata/statistics_change_event_parameter.h"
#include "userdata/trackable_user_context_keeper.h"
#include "userdata/user_change_event_parameter.h"

namespace qel {
namespace {

using namespace Vrel::PellanSupport::GameCommon::Model;
using platform::LogCapture;
using platform::LogOutput;
using testing::Bytes;
using testing::Hex;
using Vrel::UserContextIO;
using Vrel::UserExtensions;

// The change set that change records on a tracked copy of base.
std::vector<uint8_t> ChangesOn(const TrackableUserContext& base,
                               const std::function<void(TrackableUserContext&)>& change) {
    // The tracker is attached after the clone, so the bytes hold what change did and nothing of
    // the base's own contents. The base stays as it was, ready to have the bytes applied to it.
    auto copy = base.Clone();
    copy->SetTracker(std::make_shared<TrackableUserContextTracker>());
    change(*copy);
    return UserExtensions::ComputeChanges(*copy);
}

// The whole account as bytes, so that one comparison covers the full saved state and not just the
// field a test is about.
std::vector<uint8_t> Snapshot(const TrackableUserContext& uc) {
    return UserContextIO::SaveToBytes(&uc);
}

// The three channels, with listeners that write down what they were called with.
class RecordingCaster final : public Vrel::IUserContextChangeCaster {
  public:
    // The events get pointers to listeners that are members, and each listener refers back to this
    // object. A caster therefore has to stay where it was built: the listeners of a copy would
    // still write to the original.
    RecordingCaster() {
        deprecated.RegisterListener(&deprecatedListener);
        user.RegisterListener(&userListener);
        statistics.RegisterListener(&statisticsListener);
    }

    GameEvent* DeprecatedUserChangeEvent() override { return &deprecated; }
    ParameterizedGameEvent* UserChangeEvent() override { return &user; }
    ParameterizedGameEvent* StatisticsChangeEvent() override { return &statistics; }

    // "Deprecated", "User GemCash:->15", … in raise order.
    std::vector<std::string> calls;
    // What the account held while the listeners ran.
    std::function<void()> onRaise = [] {};

  private:
    // This event has no parameter, so it leaves a bare word in calls. It is the one listener that
    // runs onRaise, and its channel comes first, so onRaise sees the account before the other two
    // channels are raised.
    struct Deprecated final : IGameEventListener {
        explicit Deprecated(RecordingCaster& c) : caster(c) {}
        void OnEventRaised() override {
            caster.onRaise();
            caster.calls.push_back("Deprecated");
        }
        RecordingCaster& caster;
    };
    // One class serves two channels; the flag user selects which parameter type is expected.
    struct Changes final : IParameterizedGameEventListener {
        Changes(RecordingCaster& c, bool isUser) : caster(c), user(isUser) {}
        void OnEventRaised(const IGameEventParameter* param) override {
            std::string text;
            if (user) {
                // A null or differently typed parameter turns into "?", so the comparison of calls
                // fails with a readable text instead of a crash.
                const auto* p = dynamic_cast<const Vrel::UserChangeEventParameter*>(param);
                text = "User " + (p ? p->UserTracker->ToString() : "?");
            } else {
                const auto* p = dynamic_cast<const Vrel::StatisticsChangeEventParameter*>(param);
                text = "Statistics " + (p ? p->StatisticsTracker->ToString() : "?");
            }
            caster.calls.push_back(text);
        }
        RecordingCaster& caster;
        bool user;
    };

    GameEvent deprecated;
    ParameterizedGameEvent user;
    ParameterizedGameEvent statistics;
    Deprecated deprecatedListener{*this};
    Changes userListener{*this, true};
    Changes statisticsListener{*this, false};
};

// Members are built in the order they are declared: loop has to exist before scope takes it, and
// it outlives scope on the way out. The 10 gems are the value that a change which was not applied
// must leave in place.
class ApplyUserContextChangeTest : public ::testing::Test {
  protected:
    ApplyUserContextChangeTest() : scope(loop) { uc->User()->SetGemCash(10); }

    // Starts the apply step on uc and returns it; completions are counted.
    platform::Task<void> Apply(std::optional<std::vector<uint8_t>> bytes, Vrel::IUserContextChangeCaster* to) {
        // The caller has to keep the returned task, because destroying it before its frame stops
        // the step. That is why the tests hold it in a local even when they do not read it.
        return UserExtensions::ApplyUserContextChange(uc, to, std::move(bytes), [this] { ++completions; });
    }

    platform::FrameLoop loop;
    platform::FrameLoop::Scope scope;
    std::shared_ptr<TrackableUserContext> uc = std::make_shared<TrackableUserContext>();
    RecordingCaster caster;
    int completions = 0;
};

TEST_F(ApplyUserContextChangeTest, UserChangeRaisesTheDeprecatedChannelThenTheUserChannelOneFrameLater) {
    int gemsSeen = -1;
    caster.onRaise = [&] { gemsSeen = uc->User()->GemCash(); };
    auto task = Apply(ChangesOn(*uc, [](auto& c) { c.User()->SetGemCash(15); }), &caster);

    // With bytes to apply, the work waits for the next frame, so the new state cannot be read
    // straight after the call.
    EXPECT_EQ(completions, 0);
    loop.Tick(0.1, 0.1);
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(uc->User()->GemCash(), 15);
    // Read inside the deprecated listener, so 15 proves that the account is already updated when
    // the first event goes out.
    EXPECT_EQ(gemsSeen, 15);
    EXPECT_EQ(caster.calls, (std::vector<std::string>{"Deprecated", "User { GemCash:->15 }"}));
}

TEST_F(ApplyUserContextChangeTest, FateLevelAndFateExpCarryTheirOldValues) {
    // Both old values are set before the copy is made, so its tracker has 3 and 40 to record as
    // the values that were replaced.
    uc->User()->SetFateLevel(3);
    uc->Statistics()->SetFateExp(40);
    auto task = Apply(ChangesOn(*uc,
                                [](auto& c) {
                                    c.User()->SetFateLevel(4);
                                    c.User()->SetGemEvent(2);
                                    c.Statistics()->SetFateExp(5);
                                    c.Statistics()->SetPlayCount(9);
                                }),
                      &caster);
    loop.Tick(0.1, 0.1);
    // The texts list fields in an order of their own, not that of the setters: GemEvent was set
    // after FateLevel but stands before it. GemEvent and PlayCount show the new value alone. The
    // deprecated channel is raised once although two parts changed.
    EXPECT_EQ(caster.calls, (std::vector<std::string>{"Deprecated", "User { GemEvent:->2, FateLevel:3->4 }",
                                                      "Statistics { PlayCount:->9, FateExp:40->5 }"}));
}

TEST_F(ApplyUserContextChangeTest, AdditionsReorderADictionaryByKeyAndModificationsDoNot) {
    // Added as 7, then 2, so that insertion order and key order differ and a reordering can be
    // seen.
    uc->Characters()->Add(7, std::make_shared<UserCharacter>());
    uc->Characters()->Add(2, std::make_shared<UserCharacter>());
    auto modify =
        Apply(ChangesOn(*uc, [](auto& c) { c.Characters()->Set(2, std::make_shared<UserCharacter>()); }), nullptr);
    loop.Tick(0.1, 0.1);
    auto keys = [&] { return std::vector<int32_t>(uc->Characters()->Keys().begin(), uc->Characters()->Keys().end()); };
    EXPECT_EQ(keys(), (std::vector<int32_t>{7, 2}));

    // This change set is taken after the first tick, from the account as it then stands. One added
    // key is enough to sort the whole dictionary, so the older keys 7 and 2 change places as well.
    auto add =
        Apply(ChangesOn(*uc, [](auto& c) { c.Characters()->Add(5, std::make_shared<UserCharacter>()); }), nullptr);
    loop.Tick(0.1, 0.1);
    EXPECT_EQ(keys(), (std::vector<int32_t>{2, 5, 7}));
    // Both calls were given a null caster, which is accepted: they complete and raise nothing.
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(caster.calls.empty());
}

TEST_F(ApplyUserContextChangeTest, AppliedChangesDoNotStayRecordedInTheAccountsOwnTracker) {
    // A tracker records writes to its account, and applying a change writes to it. If those
    // records stayed, the next ComputeChanges would report the received change as the account's
    // own.
    uc->SetTracker(std::make_shared<TrackableUserContextTracker>());
    auto task = Apply(ChangesOn(*uc, [](auto& c) { c.PlayLogs()->Add(1, nullptr); }), &caster);
    loop.Tick(0.1, 0.1);
    EXPECT_TRUE(uc->PlayLogs()->ContainsKey(1));
    EXPECT_FALSE(uc->Changed());
}

TEST_F(ApplyUserContextChangeTest, NullBytesCompleteAtOnce) {
    // Without bytes there is nothing to wait for, so the task is done and counted before any Tick.
    auto task = Apply(std::nullopt, &caster);
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(caster.calls.empty());
}

TEST_F(ApplyUserContextChangeTest, UndecodableBytesAreLoggedAndChangeNothing) {
    LogCapture capture;
    const auto before = Hex(Snapshot(*uc));
    // A valid GemCash change followed by a truncated field: nothing of it may be applied.
    auto task = Apply(Bytes("0a 05 b2 06 02 08 07 12"), &caster);
    loop.Tick(0.1, 0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Hex(Snapshot(*uc)), before);
    EXPECT_TRUE(caster.calls.empty());
    ASSERT_EQ(capture.Texts(LogOutput::Error).size(), 1u);
    EXPECT_NE(capture.Texts(LogOutput::Error)[0].find("ApplyUserContextChange"), std::string::npos);
    // One more frame shows that the failed step is over and does not call the completion a second
    // time.
    loop.Tick(0.1, 0.1);
    EXPECT_EQ(completions, 1);
}

TEST_F(ApplyUserContextChangeTest, NoAccountIsLoggedAndCompletes) {
    LogCapture capture;
    // The failure goes to the log and the completion is called all the same. The callback takes no
    // argument, so it says that the step has ended, not that it succeeded.
    auto task = UserExtensions::ApplyUserContextChange(nullptr, &caster, Bytes(""), [this] { ++completions; });
    loop.Tick(0.1, 0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(capture.Texts(LogOutput::Error).size(), 1u);
}

TEST_F(ApplyUserContextChangeTest, StoppedBeforeItsFrameItStillCompletesOnce) {
    {
        // The braces end the task's life before a frame has run. Destroying it calls the
        // completion but applies nothing, so the gems stay at 10, and the later Tick finds nothing
        // left to run.
        auto task = Apply(ChangesOn(*uc, [](auto& c) { c.User()->SetGemCash(15); }), &caster);
    }
    EXPECT_EQ(completions, 1);
    loop.Tick(0.1, 0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(uc->User()->GemCash(), 10);
}

TEST(UserExtensionsHash, HashesOfTheAccountParts) {
    // Expected twice below: for a dictionary without entries, and for a user whose permission is
    // set to 1, which logs one warning and does not throw.
    const std::string emptyDigest =
        "e3 b0 c4 42 98 fc 1c 14 9a fb f4 c8 99 6f b9 24 27 ae 41 e4 64 9b 93 4c a4 95 99 1b 78 52 b8 55";
    UserRewardedAdDictionary ads;
    EXPECT_EQ(Hex(UserExtensions::ComputeHash(&ads)), emptyDigest);

    ads.Add(600001, std::make_shared<UserRewardedAd>(2, DateTime(2024, 3, 1)));
    EXPECT_EQ(Hex(UserExtensions::ComputeHash(&ads)),
              "b1 bf 37 80 04 e0 47 e3 24 4c 68 b9 3b dd c3 4e 6f 68 e4 a9 d8 47 14 71 61 19 c7 54 b4 03 7a ea");

    // The same entries in another order hash differently.
    UserRewardedAdDictionary other;
    // Both dictionaries end up with the same two keys, and the record of 600001 is the same
    // object, so insertion order is the one difference. Accounts with equal contents can therefore
    // hash differently if their dictionaries iterate in another order.
    other.Add(600002, nullptr);
    other.Add(600001, ads.At(600001));
    ads.Add(600002, nullptr);
    EXPECT_NE(UserExtensions::ComputeHash(&ads), UserExtensions::ComputeHash(&other));

    LogCapture capture;
    TrackableUserData user;
    user.SetPermission(static_cast<UserPermission>(1));
    EXPECT_EQ(Hex(UserExtensions::ComputeHash(&user)), emptyDigest);
    EXPECT_EQ(capture.Texts(LogOutput::Warning).size(), 1u);
}

TEST(UserExtensionsRestore, EmptyTextAppliesNothingAndTextThatIsNotBase64Throws) {
    TrackableUserContext uc;
    EXPECT_TRUE(UserExtensions::Restore(uc, ""));
    EXPECT_TRUE(UserExtensions::Restore(uc, std::nullopt));
    // The true returned above does not mean that something was restored: the account still equals
    // a new one.
    EXPECT_EQ(Hex(Snapshot(uc)), Hex(Snapshot(TrackableUserContext())));
    EXPECT_THROW(UserExtensions::Restore(uc, "not base64!"), std::exception);
    // This text is proper Base64, so the failure comes from reading the decoded bytes and has a
    // type of its own.
    EXPECT_THROW(UserExtensions::Restore(uc, Base64Encode(std::string("\x0a\x10", 2))), WireFormatError);
}

// An account with one owned scenario and two play logs, and a run recorded on a copy of it.
class RunRestoreTest : public ::testing::Test {
  protected:
    // The account has no tracker, so none of this setup counts as a change. Log 1 is there for the
    // run to remove, and log 2 for the case that replaces a log with null.
    RunRestoreTest() {
        account.Scenarios()->Add(1080001, std::make_shared<UserScenario>(1, 1));
        account.PlayLogs()->Add(1, std::make_shared<UserPlayLogData>(4010001, 1, 1080001, 1, false));
        account.PlayLogs()->Add(2, std::make_shared<UserPlayLogData>(4010001, 1, 1080001, 1, false));
        account.Statistics()->SetPlayCount(2);
    }

    // Makes the kinds of change that Restore accepts: the play count, the hardest level cleared,
    // play logs removed and added, and a new record for a scenario already owned. The refusal
    // cases start from it too, so each differs from an accepted run by a single change.
    static void RecordRun(TrackableUserContext& c) {
        c.Statistics()->SetPlayCount(3);
        c.Statistics()->SetHardestCleared(2);
        c.PlayLogs()->Remove(1);
        c.PlayLogs()->Add(3, std::make_shared<UserPlayLogData>(4010009, 2, 1080001, 2, false));
        c.Scenarios()->Set(1080001, std::make_shared<UserScenario>(1, 2));
    }

    TrackableUserContext account;
};

TEST_F(RunRestoreTest, RunsChangeSetIsReplayedIntoTheCopysTracker) {
    const auto saved = Base64Encode(ChangesOn(account, &RecordRun));
    auto copy = account.Clone();
    // Has to be attached before Restore, because the replayed changes are read back from it at the
    // end.
    copy->SetTracker(std::make_shared<TrackableUserContextTracker>());
    EXPECT_TRUE(UserExtensions::Restore(*copy, saved));
    EXPECT_EQ(copy->Statistics()->PlayCount(), 3);
    EXPECT_EQ(copy->Scenarios()->At(1080001)->HardestCleared, 2);
    EXPECT_FALSE(copy->PlayLogs()->ContainsKey(1));
    // The bytes match exactly, so a restored run can be saved again without loss. This is the
    // opposite of ApplyUserContextChange, which leaves nothing recorded in the account's tracker.
    EXPECT_EQ(Base64Encode(UserExtensions::ComputeChanges(*copy)), saved);
}

// The name becomes part of the test's name, so it has to be unique in the list and made of
// characters that GoogleTest allows there. The change is made on top of RecordRun.
struct RefusedRun {
    std::string name;
    std::function<void(TrackableUserContext&)> change;
};

// The test list shows a case by its name, not as the bytes of the struct.
void PrintTo(const RefusedRun& run, std::ostream* out) {
    *out << run.name;
}

// RunRestoreTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class RunRestoreRefusal : public RunRestoreTest, public ::testing::WithParamInterface<RefusedRun> {};

TEST_P(RunRestoreRefusal, FailsAndLeavesTheAccountAsItWas) {
    const auto bytes = ChangesOn(account, [&](auto& c) {
        RecordRun(c);
        GetParam().change(c);
    });
    const auto before = Hex(Snapshot(account));
    // Restores into the account itself and not into a copy. The snapshot check that follows then
    // proves that the acceptable part of the run was held back together with the refused change.
    EXPECT_THROW(UserExtensions::Restore(account, Base64Encode(bytes)), InvalidOperationError);
    EXPECT_EQ(Hex(Snapshot(account)), before);
    // The same verdict as a yes or no instead of an exception, asked of the decoded tracker.
    EXPECT_FALSE(UserExtensions::IsRunChangeSet(account, *UserContextIO::LoadTrackerFromBytes(bytes)));
}

// The cases fall into three groups. Some change a part that a run does not touch, such as gems,
// characters, packages or subscriptions. FateExp is a refused field in Statistics, a part where
// other fields are accepted. The rest misuse an accepted dictionary: a scenario that is not owned,
// removed or null, or a play log that is null.
INSTANTIATE_TEST_SUITE_P(
    Account, RunRestoreRefusal,
    ::testing::Values(
        RefusedRun{"Gems", [](auto& c) { c.User()->SetGemCash(999); }},
        RefusedRun{"FateExp", [](auto& c) { c.Statistics()->SetFateExp(999); }},
        RefusedRun{"Character", [](auto& c) { c.Characters()->Add(1060002, std::make_shared<UserCharacter>()); }},
        RefusedRun{"ScenarioNotOwned", [](auto& c) { c.Scenarios()->Add(1080002, std::make_shared<UserScenario>()); }},
        RefusedRun{"ScenarioRemoved", [](auto& c) { c.Scenarios()->Remove(1080001); }},
        RefusedRun{"NullScenario", [](auto& c) { c.Scenarios()->Set(1080001, nullptr); }},
        RefusedRun{"NullPlayLog", [](auto& c) { c.PlayLogs()->Set(2, nullptr); }},
        RefusedRun{"TransactionCount", [](auto& c) { c.PaymentTypeTransactionCount()->Add(1, 7); }},
        RefusedRun{"Package", [](auto& c) { c.PackageProductState()->Add(0, 1); }},
        RefusedRun{"RewardedAd", [](auto& c) { c.RewardedAds()->Add(600001, UserRewardedAd::Empty()); }},
        RefusedRun{"Subscription",
                   [](auto& c) { c.Subscriptions()->Add(5030001, std::make_shared<UserSubscription>(DateTime())); }}),
    [](const auto& info) { return info.param.name; });

TEST(UserExtensionsRestore, RunCheckRefusesAChangeOfOperationNone) {
    TrackableUserContext uc;
    TrackableUserContextTracker tracker;
    // Written straight into the map. None is neither an addition, a replacement nor a removal, and
    // the check refuses it instead of passing over it.
    tracker.PlayLogsTracker->ChangeMap.Add(4, {TrackableDictionaryOperation::None, nullptr, nullptr});
    EXPECT_THROW(UserExtensions::CheckRunChangeSet(uc, tracker), InvalidOperationError);
    // A part without a tracker counts as unchanged, so a null here is accepted.
    tracker.PlayLogsTracker = nullptr;
    EXPECT_NO_THROW(UserExtensions::CheckRunChangeSet(uc, tracker));
}

TEST(UserExtensionsGainedExp, SumsTheLevelsPassedThroughTheClientsFateLevelRows) {
    const TableType& type = TableType::Of<GameCommon::Data::FateLevel>();
    auto table = type.NewTable();
    type.LoadTableFromData(
        *table, std::any(std::string(R"([{"Id": 9010102, "ExpToNext": 100}, {"Id": 9010103, "ExpToNext": 150},
                                                    {"Id": 9010201, "ExpToNext": 7000}])")),
        /*delayedLoad=*/false);
    // Puts the rows where the FateLevel lookups find them. The table is shared beyond this test,
    // so it is taken out again at the end.
    type.StoreTable(table);

    TrackableUserContext uc;
    uc.User()->SetFateLevel(4);
    uc.Statistics()->SetFateExp(10);
    // From level 2 with 30 to level 4 with 10: 100 - 30 is left of level 2, level 3 adds 150, and
    // the present 10 comes on top, which makes 230. Row 9010201 plays no part, as its 7000 would
    // show in the total.
    EXPECT_EQ(UserExtensions::ComputeGainedExp(uc, 2, 30), 230);
    EXPECT_EQ(UserExtensions::ComputeGainedExp(uc, 1, 0), 260);  // level 1 has no row
    EXPECT_EQ(UserExtensions::ComputeGainedExp(uc, 4, 3), 7);
    // Level 6 is above the present level 4, so no row is added and just the difference 10 - 3
    // remains, as for an unchanged level.
    EXPECT_EQ(UserExtensions::ComputeGainedExp(uc, 6, 3), 7);
    // The exact sum would be 260 + 2147483648, which does not fit in an int32. The result is held
    // at the maximum instead of wrapping to a negative number.
    EXPECT_EQ(UserExtensions::ComputeGainedExp(uc, INT32_MIN, INT32_MIN), INT32_MAX);
    // Later tests must not see these rows. The checks above are EXPECT, which goes on after a
    // failure, so this line is reached even when one of them fails.
    GameCommon::Data::FateLevel::SetTable(nullptr);
}

TEST(TrackableUserContextKeeper, TagFallsBackToTheLocalisedUnknown) {
    // The fallback tag covers two states, a keeper without an account and an account whose tag is
    // not set. Cloning has no such fallback and throws without an account.
    Vrel::TrackableUserContextKeeper keeper;
    EXPECT_FALSE(keeper.HasUserContext());
    EXPECT_EQ(keeper.GetUserTag(), Nls::Str("알 수 없음"));
    EXPECT_THROW(keeper.CloneUserContext(), InvalidOperationError);

    keeper.SetTrackableUserContext(std::make_shared<TrackableUserContext>());
    EXPECT_EQ(keeper.GetUserTag(), Nls::Str("알 수 없음"));
    keeper.TrackableUserContext()->User()->SetTag("용사");
    EXPECT_EQ(keeper.GetUserTag(), "용사");

    // The clone is independent: a new tag on it must not show through the keeper.
    const auto copy = keeper.CloneUserContext();
    copy->User()->SetTag("other");
    EXPECT_EQ(keeper.GetUserTag(), "용사");
    // Both accessors give the same object, so a change made through one is seen through the other.
    EXPECT_EQ(keeper.Uc(), keeper.TrackableUserContext());
}

TEST(UserExtensionsBytes, LoadFromSnapshotAttachesATrackerOnlyWhenAsked) {
    const auto bytes = Snapshot(*testing::MakeVariedAccount());
    EXPECT_EQ(UserExtensions::LoadFromSnapshot(bytes, false)->Tracker(), nullptr);
    const auto tracked = UserExtensions::LoadFromSnapshot(bytes, true);
    // Stops the test here on failure, because the check for changes says something only with a
    // tracker attached.
    ASSERT_NE(tracked->Tracker(), nullptr);
    EXPECT_FALSE(tracked->Changed());  // what was read is not a change
}

}  // namespace
}  // namespace qel
