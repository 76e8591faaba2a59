/*
 * Checks how a tracker keyed by property collects old and new values, and how it replays them onto
 * a record or into another tracker. Hero is a small record whose setters compare, report to the
 * attached tracker and store; several tests bypass it and feed the tracker directly. Properties
 * are identified by their address in one shared table, so setters, trackers and assertions must go
 * through the same accessors. The closing test covers TrackedValue, the type-erased value that
 * each change holds.
 */
#include "userdata/trackable_poco_tracker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/errors.h"
#include "userdata/trackable_poco.h"
#include "userdata/tracked_property.h"
#include "userdata/tracked_value.h"

namespace qel {
namespace {

enum class Rank : uint8_t { Normal = 0, Tester = 2 };
// Supplies the text of a Rank for the tracker's ToString, which is why the text test expects
// "Normal->Tester" rather than numbers.
inline std::string FormatValue(Rank rank) {
    return rank == Rank::Tester ? "Tester" : "Normal";
}

// A small tracked record of the shape the account's records have.
class IHero : public ITrackablePoco {
  public:
    virtual std::optional<std::string> Name() const = 0;
    virtual void SetName(std::optional<std::string> value) = 0;
    virtual int32_t GemCash() const = 0;
    virtual void SetGemCash(int32_t value) = 0;
    virtual Rank Permission() const = 0;
    virtual void SetPermission(Rank value) = 0;
    virtual DateTime RegisterTime() const = 0;
    virtual void SetRegisterTime(DateTime value) = 0;
};

const TrackedPropertyTable<IHero>& HeroProperties() {
    // Built once, on first use, and kept for the whole run, so the address of a property can serve
    // as a map key. The parameter t has a deduced type, hence the "template" keyword before each
    // Add.
    static const TrackedPropertyTable<IHero> table([](auto& t) {
        t.template Add<std::optional<std::string>>("Name", &IHero::Name, &IHero::SetName);
        t.template Add<int32_t>("GemCash", &IHero::GemCash, &IHero::SetGemCash);
        t.template Add<Rank>("Permission", &IHero::Permission, &IHero::SetPermission);
        t.template Add<DateTime>("RegisterTime", &IHero::RegisterTime, &IHero::SetRegisterTime);
    });
    return table;
}

const TrackedProperty& NameProperty() {
    return HeroProperties().At("Name");
}
const TrackedProperty& GemProperty() {
    return HeroProperties().At("GemCash");
}
const TrackedProperty& PermissionProperty() {
    return HeroProperties().At("Permission");
}
const TrackedProperty& TimeProperty() {
    return HeroProperties().At("RegisterTime");
}

class Hero final : public TrackablePoco<IHero, Hero> {
  public:
    std::optional<std::string> Name() const override { return _name; }
    // SetTracked needs the property as the key of the change, the field as the current value to
    // compare with, and the new value to store.
    void SetName(std::optional<std::string> value) override { SetTracked(NameProperty(), _name, std::move(value)); }
    int32_t GemCash() const override { return _gemCash; }
    void SetGemCash(int32_t value) override { SetTracked(GemProperty(), _gemCash, value); }
    Rank Permission() const override { return _permission; }
    void SetPermission(Rank value) override { SetTracked(PermissionProperty(), _permission, value); }
    DateTime RegisterTime() const override { return _registerTime; }
    void SetRegisterTime(DateTime value) override { SetTracked(TimeProperty(), _registerTime, value); }

    // Uses the copy constructor, which carries the field values over but leaves the copy without a
    // tracker.
    std::shared_ptr<Hero> Clone() const { return std::make_shared<Hero>(*this); }

  private:
    std::optional<std::string> _name;
    int32_t _gemCash = 0;
    Rank _permission = Rank::Normal;
    DateTime _registerTime;
};

using Tracker = TrackablePocoTracker<IHero>;

struct Entry {
    std::string property;
    TrackedValue oldValue;
    TrackedValue newValue;
    friend bool operator==(const Entry&, const Entry&) = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << e.property << ":" << e.oldValue.ToString() << "->" << e.newValue.ToString();
}

std::vector<Entry> Entries(const Tracker& tracker) {
    std::vector<Entry> entries;
    // The map is keyed by property pointers; taking the name makes the expected lists readable.
    // Entries come in the order in which properties were first tracked.
    for (const auto& [property, change] : tracker.ChangeMap)
        entries.push_back({property->Name(), change.OldValue, change.NewValue});
    return entries;
}

TEST(TrackablePocoTrackerTest, KeepsTheFirstOldValueAndNeverCompares) {
    Tracker tracker;
    tracker.TrackSet(GemProperty(), 1, 2);
    tracker.TrackSet(NameProperty(), nullptr, "Hero");
    // GemCash already has an entry of 1 to 2, so its old value stays 1, its new value becomes 3,
    // and it keeps its place ahead of Name.
    tracker.TrackSet(GemProperty(), 2, 3);
    EXPECT_EQ(Entries(tracker), (std::vector<Entry>{{"GemCash", 1, 3}, {"Name", nullptr, "Hero"}}));
    tracker.TrackSet(GemProperty(), 3, 1);
    // Back at the starting value, the entry stays as 1 to 1 instead of being dropped, and the
    // tracker still reports a change.
    EXPECT_EQ(Entries(tracker), (std::vector<Entry>{{"GemCash", 1, 1}, {"Name", nullptr, "Hero"}}));
    EXPECT_TRUE(tracker.HasChange());
}

TEST(TrackablePocoTrackerTest, RecordSettersRecordOnlyRealChanges) {
    Hero hero;
    const auto tracker = std::make_shared<Tracker>();
    hero.SetGemCash(5);  // untracked
    hero.SetTracker(tracker);

    hero.SetGemCash(5);
    // The name starts out null, so storing null is equal and leaves the hero unchanged.
    hero.SetName(std::nullopt);
    EXPECT_FALSE(hero.Changed());

    hero.SetGemCash(30);
    // The setter compares with the current 30, not with the value at the time tracking began, so
    // this is recorded and the entry ends as 5 to 5.
    hero.SetGemCash(5);
    hero.SetName("Hero");
    hero.SetName(std::string());  // "" differs from null
    EXPECT_EQ(Entries(*tracker), (std::vector<Entry>{{"GemCash", 5, 5}, {"Name", nullptr, std::string()}}));

    // The same instant of another kind is a change.
    const DateTime local(2024, 3, 1, DateTimeKind::Local);
    // Building from ticks alone drops the Local kind and leaves Unspecified. Clearing the tracker
    // afterwards makes the next store the one change in the map.
    hero.SetRegisterTime(DateTime(local.Ticks()));
    tracker->Clear();
    hero.SetRegisterTime(local);
    // A fatal assertion, because the lookup below relies on the entry being there.
    ASSERT_EQ(tracker->ChangeMap.Count(), 1);
    EXPECT_EQ(tracker->ChangeMap.At(&TimeProperty()).OldValue.As<DateTime>().Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(hero.RegisterTime().Kind(), DateTimeKind::Local);
}

TEST(TrackablePocoTrackerTest, ApplyAndRollbackOntoRecords) {
    Tracker tracker;
    tracker.TrackSet(GemProperty(), 0, 30);
    tracker.TrackSet(NameProperty(), nullptr, "Hero");
    tracker.TrackSet(PermissionProperty(), Rank::Normal, Rank::Tester);

    Hero hero;
    // Applying writes the new values through the setters of the target, so a tracked target would
    // log them itself.
    tracker.ApplyTo(&hero);
    EXPECT_EQ(hero.GemCash(), 30);
    EXPECT_EQ(hero.Name(), "Hero");
    EXPECT_EQ(hero.Permission(), Rank::Tester);

    // A tracked target records what its setters see change, and nothing when values are equal.
    const auto own = std::make_shared<Tracker>();
    hero.SetTracker(own);
    // The hero already holds these values, so its setters see no difference and its own tracker
    // stays empty.
    tracker.ApplyTo(&hero);
    EXPECT_FALSE(own->HasChange());
    // Rollback writes the old values through the same setters, so the hero's own tracker logs the
    // reverse steps, such as GemCash 30 to 0.
    tracker.RollbackTo(&hero);
    EXPECT_EQ(hero.GemCash(), 0);
    EXPECT_EQ(hero.Name(), std::nullopt);
    EXPECT_EQ(Entries(*own),
              (std::vector<Entry>{
                  {"GemCash", 30, 0}, {"Name", "Hero", nullptr}, {"Permission", Rank::Tester, Rank::Normal}}));

    // Null stored into a value-typed property gives its default; a value of another type fails.
    Tracker nulls;
    nulls.TrackSet(GemProperty(), 1, nullptr);
    // Moves GemCash off 0 first, so that the 0 read below must come from applying the null.
    hero.SetGemCash(9);
    nulls.ApplyTo(&hero);
    EXPECT_EQ(hero.GemCash(), 0);

    Tracker wrong;
    // Name is tracked first and therefore applied first. The failure at GemCash does not undo it,
    // so a caller that catches the error holds a partly updated record.
    wrong.TrackSet(NameProperty(), nullptr, "Ok");
    wrong.TrackSet(GemProperty(), 0, std::string("thirty"));
    EXPECT_THROW(wrong.ApplyTo(&hero), InvalidCastError);
    EXPECT_EQ(hero.Name(), "Ok");  // entries before the failure stay stored

    // A bare nullptr would fit both the record and the tracker overload; the cast selects the one
    // under test.
    EXPECT_THROW(tracker.ApplyTo(static_cast<IHero*>(nullptr)), ArgumentNullError);
    EXPECT_THROW(tracker.RollbackTo(static_cast<IHero*>(nullptr)), ArgumentNullError);
}

TEST(TrackablePocoTrackerTest, MergeAndInverseIntoTrackers) {
    Tracker source;
    source.TrackSet(GemProperty(), 1, 3);

    Tracker inverse;
    // Rolling back into another tracker records each change with its sides swapped, 1 to 3
    // becoming 3 to 1.
    source.RollbackTo(&inverse);
    EXPECT_EQ(Entries(inverse), (std::vector<Entry>{{"GemCash", 3, 1}}));

    Tracker target;
    target.TrackSet(GemProperty(), 7, 8);
    // Applying into a tracker merges as if the change were tracked there: the target's first old
    // value 7 stays and 3 replaces 8. The source's old value 1 plays no part.
    source.ApplyTo(&target);
    EXPECT_EQ(Entries(target), (std::vector<Entry>{{"GemCash", 7, 3}}));

    // Rolling a tracker back onto itself empties it instead of leaving swapped entries.
    source.RollbackTo(&source);
    EXPECT_FALSE(source.HasChange());

    EXPECT_THROW(source.ApplyTo(static_cast<IPocoTracker<IHero>*>(nullptr)), ArgumentNullError);
    EXPECT_THROW(source.RollbackTo(static_cast<IPocoTracker<IHero>*>(nullptr)), ArgumentNullError);
}

TEST(TrackablePocoTrackerTest, TextForm) {
    Tracker tracker;
    EXPECT_EQ(tracker.ToString(), "{  }");
    tracker.TrackSet(NameProperty(), nullptr, "Hero");
    tracker.TrackSet(GemProperty(), 0, 30);
    tracker.TrackSet(PermissionProperty(), Rank::Normal, Rank::Tester);
    // A null prints as nothing, which leaves "Name:" directly before the arrow.
    EXPECT_EQ(tracker.ToString(), "{ Name:->Hero, GemCash:0->30, Permission:Normal->Tester }");
}

TEST(TrackablePocoTrackerTest, HasChangeSetOnEachStepFromEmpty) {
    Tracker tracker;
    int raised = 0;
    tracker.HasChangeSet = [&](ITracker&) { ++raised; };
    tracker.TrackSet(GemProperty(), 0, 1);
    tracker.TrackSet(NameProperty(), nullptr, "a");
    EXPECT_EQ(raised, 1);
    tracker.Clear();
    tracker.TrackSet(GemProperty(), 1, 2);
    EXPECT_EQ(raised, 2);
}

TEST(TrackablePocoTrackerTest, RecordClonesAndTrackerKinds) {
    Hero hero;
    hero.SetTracker(std::make_shared<Tracker>());
    hero.SetGemCash(4);
    const auto clone = hero.Clone();
    EXPECT_EQ(clone->GemCash(), 4);
    EXPECT_EQ(clone->Tracker(), nullptr);
    EXPECT_FALSE(clone->Changed());
    EXPECT_NE(std::dynamic_pointer_cast<Hero>(hero.CloneTrackable()), nullptr);
    // None of Hero's properties is itself a trackable, so a valid property name still yields no
    // child.
    EXPECT_EQ(hero.GetChildTrackable(TrackableName{std::string("Name")}), nullptr);
    EXPECT_TRUE(hero.GetChildTrackables(false).empty());

    ITrackable& trackable = hero;
    const auto before = hero.Tracker();
    // A minimal tracker of an unrelated type, enough to make the run-time type check fail while
    // the old tracker stays attached.
    struct Other final : ITracker {
        bool HasChange() const override { return false; }
        void Clear() override {}
    };
    EXPECT_THROW(trackable.SetAnyTracker(std::make_shared<Other>()), InvalidCastError);
    EXPECT_EQ(hero.Tracker(), before);
}

TEST(TrackedValueTest, NullOptionalsAndTypes) {
    EXPECT_TRUE(TrackedValue().IsNull());
    EXPECT_TRUE(TrackedValue(std::optional<std::string>()).IsNull());
    // An optional is unwrapped on the way in, so a filled one equals the plain value and an empty
    // one is null.
    EXPECT_EQ(TrackedValue(std::optional<std::string>("a")), TrackedValue("a"));
    EXPECT_EQ(TrackedValue().As<int32_t>(), 0);
    EXPECT_EQ(TrackedValue().As<std::optional<std::string>>(), std::nullopt);
    EXPECT_NE(TrackedValue(int32_t{1}), TrackedValue(int64_t{1}));
    EXPECT_NE(TrackedValue(0), TrackedValue());
    // Types must match exactly, with no numeric conversion: 1 would fit in a uint8_t, yet reading
    // it as one throws, just as equal int32 and int64 values compare unequal above.
    EXPECT_THROW(TrackedValue(1).As<uint8_t>(), InvalidCastError);
    // A uint8_t prints as a number, not as the character with that code.
    EXPECT_EQ(TrackedValue(uint8_t{7}).ToString(), "7");
}

}  // namespace
}  // namespace qel
