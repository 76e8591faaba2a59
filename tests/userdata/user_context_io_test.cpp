/*
 * Pins the byte format of account snapshots and change sets, and how both are read back. Golden
 * rows compare written bytes with fixed hex, round trips load and save again, and malformed rows
 * check which input is refused. A snapshot holds the state of a context, while a change set holds
 * what its tracker recorded, so a tracker has to be attached before the edits a test wants to see.
 * Failures differ by direction: SaveToBytes answers with empty bytes and a warning, while writing
 * a change set and reading malformed bytes throw.
 */
#include "userdata/user_context_io.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account_fixture.h"
#include "base/date_time.h"
#include "base/errors.h"
#include "platform/log.h"
#include "platform/wire/wire_writer.h"
#include "userdata/game_common_serializer.h"
#include "userdata/proto_contract.h"
#include "userdata/trackable_user_context.h"
#include "userdata/user_context_contracts.h"
#include "userdata/vrel_user_extensions.h"

namespace qel {
namespace {

using namespace Vrel::PellanSupport::GameCommon::Model;
using platform::wire::WireWriter;
using testing::Bytes;
using testing::Hex;
using Vrel::UserContextIO;
using Vrel::UserExtensions;

using Build = std::function<std::vector<uint8_t>()>;

// The parts of a change set after the user part, all unchanged.
constexpr const char* kUnchangedAfterUser = "12 00 5a 00 62 00 aa 06 00 b2 06 00 ba 06 00 c2 06 00 ca 3e 00";
// Not empty even for a new context: the user part (0a) and the statistics part (12) each hold a
// default date, which is DateTime::MinValue and goes out as 08 01 10 0f. The rows below append
// their entries to this prefix.
constexpr const char* kFreshSnapshot = "0a 06 1a 04 08 01 10 0f 12 07 da 0c 04 08 01 10 0f";

// Yields only the body of the message, without the field key and length that precede it inside a
// record.
std::vector<uint8_t> DateTimeBody(DateTime value) {
    WireWriter writer;
    proto::WriteDateTimeBody(writer, value);
    return std::move(writer).TakeBytes();
}

std::vector<uint8_t> TimeSpanBody(TimeSpan value) {
    WireWriter writer;
    proto::WriteTimeSpanBody(writer, value);
    return std::move(writer).TakeBytes();
}

// Attaching the context tracker also gives the parts their own trackers, so an edit through User()
// or Characters() ends up in the one object that is saved later.
std::shared_ptr<TrackableUserContext> Tracked() {
    auto uc = std::make_shared<TrackableUserContext>();
    uc->SetTracker(std::make_shared<TrackableUserContextTracker>());
    return uc;
}

// The date is 19,783 days after 1970-01-01. Zigzag coding doubles it to 39,566, the varint 8e b5
// 02 seen in the expected bytes.
std::shared_ptr<const UserRewardedAd> MarchAd() {
    return std::make_shared<UserRewardedAd>(2, DateTime(2024, 3, 1));
}

// Runs the edit on a context that is already tracked, so whatever the callback does is recorded,
// including steps that a test only needs as preparation. DictionaryRemove builds its own context
// for that reason.
std::vector<uint8_t> ChangesOf(const std::function<void(TrackableUserContext&)>& change) {
    auto uc = Tracked();
    change(*uc);
    return UserContextIO::SaveTrackerToBytes(*uc->Tracker());
}

struct GoldenRow {
    std::string name;
    Build build;
    std::string hex;
};

// The test list shows a case by its name, not as the bytes of the struct.
void PrintTo(const GoldenRow& row, std::ostream* out) {
    *out << row.name;
}

std::string RowName(const ::testing::TestParamInfo<GoldenRow>& info) {
    return info.param.name;
}

class GoldenBytes : public ::testing::TestWithParam<GoldenRow> {};

TEST_P(GoldenBytes, AreWrittenExactly) {
    EXPECT_EQ(Hex(GetParam().build()), GetParam().hex);
}

// Dates and spans hold a zigzag value in field 1 and a unit in field 2, and the largest unit
// without remainder is used: 0 days, 1 hours, 2 minutes, 4 milliseconds. 90 minutes give 180 (b4
// 01) with unit 2, and 2,005 ms give 4,010 (aa 1f) with unit 4. Unit 15 marks the extremes, +1
// (02) for the greatest and -1 (01) for the smallest. Zero values are left out, so the epoch is an
// empty body and a count in days carries no unit.
INSTANTIATE_TEST_SUITE_P(
    Account, GoldenBytes,
    ::testing::Values(
        GoldenRow{"FreshSnapshot",
                  [] { return UserContextIO::SaveToBytes(std::make_shared<TrackableUserContext>().get()); },
                  kFreshSnapshot},
        GoldenRow{"GreatestDateTime", [] { return DateTimeBody(DateTime::MaxValue); }, "08 02 10 0f"},
        GoldenRow{"SmallestDateTime", [] { return DateTimeBody(DateTime::MinValue); }, "08 01 10 0f"},
        GoldenRow{"EpochDateTimeIsEmpty", [] { return DateTimeBody(DateTime(1970, 1, 1)); }, ""},
        GoldenRow{"DateTimeInMilliseconds", [] { return DateTimeBody(DateTime(1970, 1, 1, 12, 34, 56, 789)); },
                  "08 aa b2 99 2b 10 04"},
        GoldenRow{"DateTimeInDaysHasNoUnit", [] { return DateTimeBody(DateTime(1970, 1, 2)); }, "08 02"},
        GoldenRow{"DateTimeKindIsNotWritten",
                  [] { return DateTimeBody(DateTime(2024, 3, 1, 9, 0, 0, DateTimeKind::Utc)); }, "08 e2 fa 39 10 01"},
        GoldenRow{"TimeSpanInMinutes", [] { return TimeSpanBody(TimeSpan::FromMinutes(90)); }, "08 b4 01 10 02"},
        GoldenRow{"TimeSpanInMilliseconds",
                  [] { return TimeSpanBody(TimeSpan(2'005 * TimeSpan::TicksPerMillisecond)); }, "08 aa 1f 10 04"},
        GoldenRow{"GreatestTimeSpan", [] { return TimeSpanBody(TimeSpan::MaxValue); }, "08 02 10 0f"},
        GoldenRow{"SmallestTimeSpan", [] { return TimeSpanBody(TimeSpan::MinValue); }, "08 01 10 0f"},
        GoldenRow{"ZeroTimeSpanIsEmpty", [] { return TimeSpanBody(TimeSpan::Zero); }, ""},
        GoldenRow{"UserRecord",
                  [] {
                      // Nine o'clock on that day is 474,801 whole hours after the epoch, doubled
                      // to 949,602, which is e2 fa 39 with unit 1. The tag is field 1, the date
                      // field 3, GemCash field 102 (b0 06) and FateLevel field 201 (c8 0c).
                      // Properties left at zero or null do not appear.
                      TrackableUserData user;
                      user.SetTag("abc");
                      user.SetRegisterTime(DateTime(2024, 3, 1, 9, 0, 0));
                      user.SetGemCash(5);
                      user.SetFateLevel(1);
                      return UserContextIO::SaveToBytes(&user);
                  },
                  "0a 03 61 62 63 1a 06 08 e2 fa 39 10 01 b0 06 05 c8 0c 01"},
        GoldenRow{"NegativeGemEventTakesTenBytes",
                  [] {
                      // A plain int32 is not zigzag coded: -1 is sign-extended to 64 bits and so
                      // fills the longest varint. Only the values of dates and spans use zigzag.
                      TrackableUserData user;
                      user.SetGemEvent(-1);
                      return UserContextIO::SaveToBytes(&user);
                  },
                  "1a 04 08 01 10 0f b8 06 ff ff ff ff ff ff ff ff ff 01"},
        GoldenRow{"StatisticsAloneHasNoKeyOrLength",
                  [] { return UserContextIO::SaveToBytes(std::make_shared<TrackableUserStatistics>().get()); },
                  "da 0c 04 08 01 10 0f"},
        GoldenRow{"RewardedAdEntry",
                  [] {
                      // An entry is a message with the key in field 1 and the record in field 2:
                      // c1 cf 24 is 600001, and the eight bytes after 12 08 are the count 2 and
                      // the date.
                      TrackableUserContext uc;
                      uc.RewardedAds()->Add(600001, MarchAd());
                      return UserContextIO::SaveToBytes(&uc);
                  },
                  std::string(kFreshSnapshot) + " ba 06 0e 08 c1 cf 24 12 08 08 02 12 04 08 8e b5 02"},
        GoldenRow{"ZeroCountEntryWritesKeyAndValue",
                  [] {
                      // Unlike a record's own fields, the key and value of a count entry are
                      // written even when zero, hence the closing 10 00.
                      TrackableUserContext uc;
                      uc.PaymentTypeTransactionCount()->Add(3, 0);
                      return UserContextIO::SaveToBytes(&uc);
                  },
                  std::string(kFreshSnapshot) + " aa 06 04 08 03 10 00"},
        GoldenRow{"CharacterEntryCarriesNoCount",
                  [] {
                      // The record is built with a count of 3, yet its body is empty (12 00). The
                      // empty body still has to be there, because an entry without field 2 reads
                      // back as a null record.
                      TrackableUserContext uc;
                      uc.Characters()->Add(1060001, std::make_shared<UserCharacter>(3));
                      return UserContextIO::SaveToBytes(&uc);
                  },
                  std::string(kFreshSnapshot) + " 5a 06 08 a1 d9 40 12 00"},
        GoldenRow{"EmptyChangeSet", [] { return UserContextIO::SaveTrackerToBytes(TrackableUserContextTracker()); },
                  std::string("0a 00 ") + kUnchangedAfterUser},
        GoldenRow{"GemCashChangedTo7", [] { return ChangesOf([](auto& uc) { uc.User()->SetGemCash(7); }); },
                  std::string("0a 05 b2 06 02 08 07 ") + kUnchangedAfterUser},
        GoldenRow{"GemCashChangedTo0",
                  [] {
                      // Two edits, because the value starts at 0. The property stays in the change
                      // set although it ends where it began, and its envelope is empty (b2 06 00):
                      // the envelope says that the property changed, and the missing value means
                      // 0.
                      return ChangesOf([](auto& uc) {
                          uc.User()->SetGemCash(3);
                          uc.User()->SetGemCash(0);
                      });
                  },
                  std::string("0a 03 b2 06 00 ") + kUnchangedAfterUser},
        GoldenRow{"EnvelopesGoInFieldOrder",
                  [] {
                      // Set in the reverse of the field order on purpose: the tag (field 1) still
                      // comes before FateLevel (field 201).
                      return ChangesOf([](auto& uc) {
                          uc.User()->SetFateLevel(2);
                          uc.User()->SetTag("abc");
                      });
                  },
                  std::string("0a 0c 0a 05 0a 03 61 62 63 ca 0c 02 08 02 ") + kUnchangedAfterUser},
        GoldenRow{"PermissionBackToNormalIsAnEmptyEnvelope",
                  [] {
                      return ChangesOf([](auto& uc) {
                          uc.User()->SetPermission(UserPermission::Tester);
                          uc.User()->SetPermission(UserPermission::Normal);
                      });
                  },
                  std::string("0a 02 12 00 ") + kUnchangedAfterUser},
        GoldenRow{"DictionaryAdd", [] { return ChangesOf([](auto& uc) { uc.RewardedAds()->Add(600001, MarchAd()); }); },
                  "0a 00 12 00 5a 00 62 00 aa 06 00 b2 06 00 ba 06 12 0a 10 08 01 10 c1 cf 24 1a 08 08 02 12 04 08 8e "
                  "b5 02 c2 06 00 ca 3e 00"},
        GoldenRow{"DictionaryRemove",
                  [] {
                      // The character is added before the tracker is attached, so only the removal
                      // is recorded. The change is operation 2 (08 02) with key 7 (10 07) and
                      // carries no value.
                      auto uc = std::make_shared<TrackableUserContext>();
                      uc->Characters()->Add(7, std::make_shared<UserCharacter>());
                      uc->SetTracker(std::make_shared<TrackableUserContextTracker>());
                      uc->Characters()->Remove(7);
                      return UserContextIO::SaveTrackerToBytes(*uc->Tracker());
                  },
                  "0a 00 12 00 5a 06 0a 04 08 02 10 07 62 00 aa 06 00 b2 06 00 ba 06 00 c2 06 00 ca 3e 00"},
        GoldenRow{"CountAddedAs0CarriesNoValue",
                  [] { return ChangesOf([](auto& uc) { uc.PackageProductState()->Add(2, 0); }); },
                  "0a 00 12 00 5a 00 62 00 aa 06 00 b2 06 06 0a 04 08 01 10 02 ba 06 00 c2 06 00 ca 3e 00"},
        GoldenRow{"PairList",
                  [] {
                      // A dictionary saved on its own has no enclosing field, so its pairs go out
                      // as repeated field 1.
                      UserRewardedAdDictionary ads;
                      ads.Add(600001, MarchAd());
                      return UserContextIO::SaveToBytes(&ads);
                  },
                  "0a 0e 08 c1 cf 24 12 08 08 02 12 04 08 8e b5 02"}),
    RowName);

// SaveTrackerToBytes writes an empty part for each member even when nothing changed, as the
// EmptyChangeSet row shows. ComputeChanges returns no bytes at all in that case, and also for a
// context without a tracker.
TEST(UserContextIO, ChangeSetOfARunWhoseNothingChangedIsExportedAsZeroBytes) {
    EXPECT_TRUE(UserExtensions::ComputeChanges(*Tracked()).empty());
    EXPECT_TRUE(UserExtensions::ComputeChanges(TrackableUserContext()).empty());
}

TEST(UserContextIO, VariedAccountRoundTripsThroughItsSnapshot) {
    const auto original = testing::MakeVariedAccount();
    const auto bytes = UserContextIO::SaveToBytes(original.get());
    const auto copy = UserContextIO::LoadFromBytes(bytes);

    // Comparing the bytes covers the whole account at once; the checks below name the values that
    // are easiest to lose, such as an empty name that must not turn into a null one.
    EXPECT_EQ(Hex(UserContextIO::SaveToBytes(copy.get())), Hex(bytes));
    EXPECT_EQ(copy->User()->Tag(), "용사#1234");
    EXPECT_EQ(copy->User()->Name(), std::optional<std::string>(""));
    EXPECT_EQ(copy->User()->GemEvent(), -3);
    EXPECT_EQ(copy->User()->Permission(), UserPermission::Developer);
    EXPECT_EQ(copy->User()->RegisterTime().Ticks(), original->User()->RegisterTime().Ticks());
    // The kind is not part of the written date, so a loaded date is Unspecified whatever it was
    // before, and only its ticks can be compared with the original.
    EXPECT_EQ(copy->User()->RegisterTime().Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(copy->Statistics()->ExpEarnDate(), DateTime(2024, 3, 2, 23, 59, 59, 125));
    EXPECT_EQ(copy->Subscriptions()->At(5030001)->ExpiresAt, DateTime::MaxValue);
    EXPECT_EQ(copy->Subscriptions()->At(5030002)->ExpiresAt, DateTime(1969, 12, 31, 23, 59, 59));
    EXPECT_EQ(copy->PaymentTypeTransactionCount()->At(255), UINT64_MAX);
    // The order of the bytes, a reused slot included, is the order read back.
    const std::vector<int32_t> characters(copy->Characters()->Keys().begin(), copy->Characters()->Keys().end());
    EXPECT_EQ(characters, (std::vector<int32_t>{1060004, 1060001, 1060002}));
    EXPECT_EQ(copy->Characters()->At(1060001), nullptr);
    EXPECT_EQ(copy->Characters()->At(1060004)->Count, 0);  // the count never travels
    EXPECT_EQ(copy->PlayLogs()->At(35), nullptr);
    EXPECT_TRUE(copy->PlayLogs()->At(37)->IsGiveup);
}

// The tracker is attached to the clone after copying, so it records exactly the edits below. They
// mix properties, adds, removes and replacements, including a null text and a null play log.
// Comparing snapshots at the end also catches a difference in entry order.
TEST(UserContextIO, ChangeSetReplayedOntoACopyGivesTheSameSnapshot) {
    const auto base = testing::MakeVariedAccount();
    auto work = base->Clone();
    work->SetTracker(std::make_shared<TrackableUserContextTracker>());
    work->User()->SetGemCash(90);
    work->User()->SetTag(std::nullopt);
    work->User()->SetPermission(UserPermission::Normal);
    work->Statistics()->SetPlayCount(38);
    work->Statistics()->SetExpEarnDate(DateTime(2024, 3, 3, 0, 0, 0, DateTimeKind::Utc));
    work->Characters()->Remove(1060001);
    work->Characters()->Add(1060009, std::make_shared<UserCharacter>());
    work->Scenarios()->Set(1080002, std::make_shared<UserScenario>(1, 3));
    work->PaymentTypeTransactionCount()->Set(0, 1);
    work->RewardedAds()->Set(600001, std::make_shared<UserRewardedAd>(0, DateTime(2024, 3, 3)));
    work->Subscriptions()->Remove(5030001);
    work->PlayLogs()->Remove(35);
    work->PlayLogs()->Add(38, std::make_shared<UserPlayLogData>(4010003, 3, 1080002, 3, false));
    work->PlayLogs()->Set(36, nullptr);

    const auto changes = UserExtensions::ComputeChanges(*work);
    auto copy = base->Clone();
    UserContextIO::LoadTrackerFromBytes(changes)->ApplyTo(*copy);

    EXPECT_EQ(Hex(UserContextIO::SaveToBytes(copy.get())), Hex(UserContextIO::SaveToBytes(work.get())));
}

TEST(UserContextIO, NullRecordsKeepTheirNullBothWays) {
    // The entry 5a 02 08 05 has key 5 and no field 2, which means a null record and not a missing
    // key. An empty record would be written with 12 00.
    const auto snapshot = Bytes(std::string(kFreshSnapshot) + " 5a 02 08 05");
    const auto uc = UserContextIO::LoadFromBytes(snapshot);
    ASSERT_TRUE(uc->Characters()->ContainsKey(5));
    EXPECT_EQ(uc->Characters()->At(5), nullptr);
    EXPECT_EQ(Hex(UserContextIO::SaveToBytes(uc.get())), Hex(snapshot));

    const auto changeSet =
        Bytes("0a 00 12 00 5a 00 62 00 aa 06 00 b2 06 00 ba 06 06 0a 04 08 01 10 09 c2 06 00 ca 3e 00");
    const auto tracker = UserContextIO::LoadTrackerFromBytes(changeSet);
    const auto* change = tracker->RewardedAdsTracker->ChangeMap.Find(9);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->Operation, TrackableDictionaryOperation::Add);
    EXPECT_EQ(change->NewValue, nullptr);
    EXPECT_EQ(Hex(UserContextIO::SaveTrackerToBytes(*tracker)), Hex(changeSet));
}

TEST(UserContextIO, ChangesReadBackWithoutOldValues) {
    const auto tracker =
        UserContextIO::LoadTrackerFromBytes(Bytes(std::string("0a 03 b2 06 00 ") + kUnchangedAfterUser));
    ASSERT_EQ(tracker->UserTracker->ChangeMap.Count(), 1);
    // The map has one entry, keyed by the address of the GemCash descriptor. The empty envelope
    // comes back as an explicit 0, and the old value is null because a change set does not carry
    // it.
    const auto& [property, change] = *tracker->UserTracker->ChangeMap.begin();
    EXPECT_EQ(property, &TrackableUserData::PropertyTable().GemCash);
    EXPECT_TRUE(change.OldValue.IsNull());
    EXPECT_EQ(change.NewValue.As<int32_t>(), 0);

    TrackableUserContext uc;
    uc.User()->SetGemCash(4);
    // Applying overwrites the 4 with 0; the missing old value is not held against the current one.
    tracker->ApplyTo(uc);
    EXPECT_EQ(uc.User()->GemCash(), 0);
}

TEST(UserContextIO, FieldsTheMessagesDoNotListAreSkipped) {
    // An unknown varint (50) and bytes field (60) in the user record, and field 7 at the top.
    const auto uc = UserContextIO::LoadFromBytes(Bytes("0a 0b 90 03 05 e2 03 02 ff ff b0 06 09 3a 01 00"));
    EXPECT_EQ(uc->User()->GemCash(), 9);
}

TEST(UserContextIO, EmptyBytesGiveANewContext) {
    const auto uc = UserExtensions::LoadFromSnapshot({}, /*withTracker=*/true);
    ASSERT_NE(uc, nullptr);
    EXPECT_EQ(Hex(UserContextIO::SaveToBytes(uc.get())), kFreshSnapshot);
    ASSERT_NE(uc->Tracker(), nullptr);
    EXPECT_FALSE(uc->Changed());
    // The user part must share the tracker held by the context's tracker; with a separate one, its
    // edits would not reach the saved change set.
    EXPECT_EQ(uc->User()->Tracker(), uc->Tracker()->UserTracker);
}

struct MalformedRow {
    std::string name;
    std::string hex;
    // Selects the reader: true treats the bytes as a change set, false as a snapshot.
    bool changeSet;
};

void PrintTo(const MalformedRow& row, std::ostream* out) {
    *out << row.name;
}

std::string MalformedName(const ::testing::TestParamInfo<MalformedRow>& info) {
    return info.param.name;
}

class MalformedBytes : public ::testing::TestWithParam<MalformedRow> {};

TEST_P(MalformedBytes, FailToReadCleanly) {
    const auto bytes = Bytes(GetParam().hex);
    if (GetParam().changeSet) {
        EXPECT_THROW(UserContextIO::LoadTrackerFromBytes(bytes), WireFormatError);
    } else {
        // The capture spans both calls and expects one warning in all. LoadFromBytes lets the
        // error out, while LoadFromSnapshot turns it into null plus a warning.
        platform::LogCapture capture;
        EXPECT_THROW(UserContextIO::LoadFromBytes(bytes), WireFormatError);
        EXPECT_EQ(UserExtensions::LoadFromSnapshot(bytes, false), nullptr);
        EXPECT_EQ(capture.Texts(platform::LogOutput::Warning).size(), 1u);
    }
}

// Some rows guard against values that narrowing would hide: Permission256 and ByteKey256 hold 80
// 02, which is 256 and would become 0 in a byte, and Int32OutOfRange holds 2^56, whose low 32 bits
// are 0. DuplicateKeyAcrossTwoOccurrences repeats field 11 as a whole, so the key check must span
// both lists. DateBeforeTheSmallest is ff d3 61, or 1,599,999, which decodes to -800,000 days and
// falls before the year 1. KnownFieldInAnotherWireType sends GemCash as an envelope, a form that
// belongs to change sets.
INSTANTIATE_TEST_SUITE_P(
    Account, MalformedBytes,
    ::testing::Values(
        MalformedRow{"Truncated", "0a 06 1a 04 08 01 10 0f 12 07 da 0c 04 08 01 10", false},
        MalformedRow{"LengthPastTheEnd", "0a 10 00", false}, MalformedRow{"GroupWireType", "0b", false},
        MalformedRow{"KnownFieldInAnotherWireType", "0a 03 b2 06 00", false},
        MalformedRow{"DuplicateKeyInASnapshot", "5a 04 08 05 12 00 5a 04 08 05 12 00", false},
        MalformedRow{"DuplicateKeyInAChangeList", "5a 0c 0a 04 08 01 10 05 0a 04 08 01 10 05", true},
        MalformedRow{"DuplicateKeyAcrossTwoOccurrences", "5a 06 0a 04 08 01 10 05 5a 06 0a 04 08 03 10 05", true},
        MalformedRow{"Permission1", "0a 02 10 01", false},
        MalformedRow{"Permission1InAnEnvelope", "0a 04 12 02 08 01", true},
        MalformedRow{"Permission256", "0a 03 10 80 02", false},
        MalformedRow{"Bool2", "ca 3e 07 08 01 12 03 a8 01 02", false},
        MalformedRow{"Operation4", "5a 06 0a 04 08 04 10 05", true},
        MalformedRow{"Unit7", "0a 06 1a 04 08 02 10 07", false},
        MalformedRow{"MinMaxUnitWithValue2", "0a 06 1a 04 08 04 10 0f", false},
        MalformedRow{"Kind3", "0a 04 1a 02 18 03", false}, MalformedRow{"ByteKey256", "aa 06 05 08 80 02 10 00", false},
        // 10^15 days overflows the tick count; 3,000,000 days fits it but passes the year 9999.
        MalformedRow{"DateOverflowingTheTicks", "0a 0b 1a 09 08 80 80 b4 cc d4 df c6 03", false},
        MalformedRow{"DateAfterTheGreatest", "0a 07 1a 05 08 80 9b ee 02", false},
        MalformedRow{"DateBeforeTheSmallest", "0a 06 1a 04 08 ff d3 61", false},
        MalformedRow{"DateOverflowingInAnEnvelope", "12 0e da 0c 0b 0a 09 08 80 80 b4 cc d4 df c6 03", true},
        MalformedRow{"Int32OutOfRange", "0a 0b b0 06 80 80 80 80 80 80 80 80 01", false}),
    MalformedName);

TEST(UserContextIO, PartThatCannotBeWrittenGivesEmptyBytesAndAWarning) {
    platform::LogCapture capture;
    TrackableUserData user;
    user.SetPermission(static_cast<UserPermission>(1));
    EXPECT_TRUE(UserContextIO::SaveToBytes(&user).empty());
    // Null counts as a part that cannot be written. The template argument is spelled out because
    // nullptr gives nothing to deduce the type from.
    EXPECT_TRUE(UserContextIO::SaveToBytes<TrackableUserData>(nullptr).empty());
    const auto warnings = capture.Texts(platform::LogOutput::Warning);
    // Asserted, not just expected, because the next check indexes into the list.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("SaveToBytes(Vrel.PellanSupport.GameCommon.Model.TrackableUserData)"),
              std::string::npos);
}

// Writing a change set throws where SaveToBytes would return empty bytes: from ComputeChanges,
// empty bytes already mean that nothing changed, so a failure reported that way would lose the
// edits unnoticed.
TEST(UserContextIO, ChangeSetThatCannotBeWrittenFails) {
    auto uc = Tracked();
    uc->User()->SetPermission(static_cast<UserPermission>(1));
    EXPECT_THROW(UserExtensions::ComputeChanges(*uc), InvalidOperationError);

    TrackableUserContextTracker tracker;
    // Placed straight into the change map because the dictionary's own methods record their own
    // operations; 4 is refused on reading as well.
    tracker.CharactersTracker->ChangeMap.Add(5, {static_cast<TrackableDictionaryOperation>(4), nullptr, nullptr});
    EXPECT_THROW(UserContextIO::SaveTrackerToBytes(tracker), InvalidOperationError);
}

TEST(GameCommonSerializer, WriterRefusesAValueOfADerivedType) {
    const UserCharacter character(2);
    // The static type is the base while the object is a UserCharacter. The serializer looks at the
    // actual type and refuses, so the derived part is not dropped silently.
    const UserSimpleData& base = character;
    EXPECT_THROW(GameCommonSerializer().Serialize(base), InvalidOperationError);
    EXPECT_EQ(Hex(GameCommonSerializer().Serialize(UserScenario(4, 0))), "");
}

TEST(GameCommonSerializer, DateTimesOfEveryUnitReadBackWithTheirTicks) {
    // Covers both extremes, a date before 1970 whose value is negative, and two values that only
    // fit in single ticks: one tick after the start and one before the end.
    for (const DateTime value : {DateTime::MinValue, DateTime::MaxValue, DateTime(1, 1, 2),
                                 DateTime(1969, 7, 20, 20, 17, 40), DateTime(2024, 3, 1, 9, 30, 0),
                                 DateTime(2024, 3, 1, 9, 30, 15, 250), DateTime(DateTime::MaxTicks - 1), DateTime(1)}) {
        SCOPED_TRACE(value.ToIsoString());
        const auto body = DateTimeBody(value);
        EXPECT_EQ(proto::ReadDateTimeBody(platform::wire::WireReader(body)).Ticks(), value.Ticks());
    }
    // A kind that arrives is kept.
    EXPECT_EQ(proto::ReadDateTimeBody(platform::wire::WireReader(Bytes("18 01"))).Kind(), DateTimeKind::Utc);
}

TEST(GameCommonSerializer, EnumerationAsAMessageOfItsOwnWritesZero) {
    GameCommonSerializer model;
    // As a message of its own the zero is written out, unlike in a record or an envelope, where it
    // is left out.
    EXPECT_EQ(Hex(model.Serialize(UserPermission::Normal)), "08 00");
    // SkillRecovery is -103: the low seven bits of 99 are 25, the sign extension fills the rest,
    // and 25 - 128 gives -103 in ten bytes.
    EXPECT_EQ(Hex(model.Serialize(Vrel::PellanSupport::GameCommon::Data::GoodsType::SkillRecovery)),
              "08 99 ff ff ff ff ff ff ff ff 01");
    // Values outside the enumeration are refused in both directions, with a format error on
    // reading and an invalid operation on writing.
    auto operation = TrackableDictionaryOperation::None;
    EXPECT_THROW(model.Deserialize(Bytes("08 04"), operation), WireFormatError);
    EXPECT_THROW(model.Serialize(static_cast<Vrel::PellanSupport::GameCommon::Data::GoodsType>(107)),
                 InvalidOperationError);
}

}  // namespace
}  // namespace qel
