/*
 * Checks how a default tracker type is found for a tracked type and how an instance of it is made
 * and attached. Generic containers map to the tracker template with the same arguments, records to
 * a poco tracker of their interface, and composite containers to a class looked up by name in a
 * TypeModule. The composite cases depend on the registrations in SetUpTestSuite. The small fake
 * classes ahead of the fixture supply one lookup that succeeds, one whose name is absent and one
 * whose class is not a tracker.
 */
#include "userdata/tracker_resolver.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "base/errors.h"
#include "core/type_info.h"
#include "core/type_module.h"
#include "userdata/trackable_dictionary.h"
#include "userdata/trackable_extensions.h"
#include "userdata/trackable_list.h"
#include "userdata/trackable_poco.h"
#include "userdata/trackable_resolver.h"
#include "userdata/trackable_set.h"
#include "userdata/trackable_type_registry.h"

namespace qel {
namespace {

// A tracked object that stores whatever tracker it is given.
template <class Base>
class LooseOf : public Base {
  public:
    bool Changed() const override { return false; }
    std::shared_ptr<ITracker> AnyTracker() const override { return tracker; }
    void SetAnyTracker(std::shared_ptr<ITracker> value) override { tracker = std::move(value); }
    std::shared_ptr<ITrackable> CloneTrackable() const override { return nullptr; }
    std::shared_ptr<ITrackable> GetChildTrackable(const TrackableName&) const override { return nullptr; }
    std::vector<TrackableChild> GetChildTrackables(bool) const override { return {}; }
    // Public so that a test can put a tracker in beforehand and read back exactly what
    // SetDefaultTracker stored.
    std::shared_ptr<ITracker> tracker;
};

using Loose = LooseOf<ITrackable>;

class ITeam : public ITrackableContainer {};
class TrackableTeam final : public LooseOf<ITeam> {};
class TrackableTeamTracker final : public IContainerTracker {
  public:
    bool HasChange() const override { return false; }
    void Clear() override {}
};
// Has no matching tracker class at all, which gives the case where the lookup by name ends in
// nullopt.
class ILonely : public ITrackableContainer {};
class TrackableLonely final : public LooseOf<ILonely> {};
class IOrphan : public ITrackableContainer {};
class TrackableOrphan final : public LooseOf<IOrphan> {};
// Deliberately not derived from ITracker. It is listed in the module, so its type is found by
// name, but no instance of it can be handed out as a tracker.
class TrackableOrphanTracker {};

// The function-local static is built on the first call, and the three container registrations get
// the same module. The names matter: the container registered with "Qel.Test.ITeam" finds its
// tracker under "Qel.Test.TrackableTeamTracker", so renaming an entry here breaks the lookup.
const TypeModule& TestModule() {
    static const TypeModule module("Qel.Test",
                                   {TypeInfo::Of<TrackableTeamTracker>("Qel.Test.TrackableTeamTracker"),
                                    TypeInfo::Of<TrackableOrphanTracker>("Qel.Test.TrackableOrphanTracker")});
    return module;
}

class IScore : public ITrackablePoco {
  public:
    virtual int32_t Points() const = 0;
};
class Score final : public TrackablePoco<IScore, Score> {
  public:
    int32_t Points() const override { return 0; }
    std::shared_ptr<Score> Clone() const { return std::make_shared<Score>(*this); }
};

class TrackerResolverTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite. The tracker of the team is registered as well
    // as listed in the module; the orphan's is only listed, so its type can be found but not
    // created.
    static void SetUpTestSuite() {
        TrackableTypeRegistry::RegisterTracker<TrackableTeamTracker>();
        TrackableTypeRegistry::RegisterContainer<TrackableTeam>(TypeInfo::Of<ITeam>("Qel.Test.ITeam"), TestModule());
        TrackableTypeRegistry::RegisterContainer<TrackableLonely>(TypeInfo::Of<ILonely>("Qel.Test.ILonely"),
                                                                  TestModule());
        TrackableTypeRegistry::RegisterContainer<TrackableOrphan>(TypeInfo::Of<IOrphan>("Qel.Test.IOrphan"),
                                                                  TestModule());
    }
};

TEST_F(TrackerResolverTest, GenericContainersGetTheirTrackersWithTheSameArguments) {
    using Values = TrackableDictionary<int, std::shared_ptr<Loose>>;
    Values values;
    EXPECT_EQ(TrackerResolver::GetDefaultTracker(typeid(Values)),
              std::type_index(typeid(TrackableDictionaryTracker<int, std::shared_ptr<Loose>>)));
    TrackableExtensions::SetDefaultTracker(values);
    ASSERT_NE(values.Tracker(), nullptr);
    EXPECT_FALSE(values.Tracker()->HasChange());

    TrackableList<int> list;
    TrackableExtensions::SetDefaultTracker(list);
    EXPECT_NE(std::dynamic_pointer_cast<TrackableListTracker<int>>(list.Tracker()), nullptr);
    TrackableSet<int> set;
    TrackableExtensions::SetDefaultTracker(set);
    EXPECT_NE(std::dynamic_pointer_cast<TrackableSetTracker<int>>(set.Tracker()), nullptr);

    // A fresh tracker replaces the old one, changes and all.
    values.Add(1, nullptr);
    // Holding the old tracker keeps it alive, so its address cannot be reused by the new one and
    // the pointer comparison below stays meaningful. The Add above was recorded in it, which is
    // why Changed() being false afterwards proves the replacement.
    const auto old = values.Tracker();
    TrackableExtensions::SetDefaultTracker(values);
    EXPECT_NE(values.Tracker(), old);
    EXPECT_FALSE(values.Changed());
}

TEST_F(TrackerResolverTest, RecordsGetTheTrackerOfTheirInterface) {
    Score score;
    EXPECT_EQ(TrackableResolver::GetPocoType(typeid(Score)), std::type_index(typeid(IScore)));
    EXPECT_EQ(TrackableResolver::GetContainerType(typeid(Score)), std::nullopt);
    EXPECT_EQ(TrackerResolver::GetDefaultTracker(typeid(Score)), std::type_index(typeid(TrackablePocoTracker<IScore>)));
    TrackableExtensions::SetDefaultTracker(score);
    EXPECT_NE(std::dynamic_pointer_cast<TrackablePocoTracker<IScore>>(score.Tracker()), nullptr);
}

TEST_F(TrackerResolverTest, CompositesFindTheirTrackerByName) {
    EXPECT_EQ(TrackableResolver::GetContainerType(typeid(TrackableTeam)), std::type_index(typeid(ITeam)));
    EXPECT_EQ(TrackableResolver::GetPocoType(typeid(TrackableTeam)), std::nullopt);
    EXPECT_EQ(TrackerResolver::GetDefaultTracker(typeid(TrackableTeam)), std::type_index(typeid(TrackableTeamTracker)));
    TrackableTeam team;
    TrackableExtensions::SetDefaultTracker(team);
    EXPECT_NE(std::dynamic_pointer_cast<TrackableTeamTracker>(team.tracker), nullptr);

    // "Qel.Test.TrackableLonelyTracker" is not in the module.
    EXPECT_EQ(TrackerResolver::GetDefaultTracker(typeid(TrackableLonely)), std::nullopt);
    // The module names a type that cannot be made as a tracker.
    EXPECT_EQ(TrackerResolver::GetDefaultTracker(typeid(TrackableOrphan)),
              std::type_index(typeid(TrackableOrphanTracker)));
    EXPECT_THROW(TrackerResolver::CreateDefaultTracker(typeid(TrackableOrphan)), InvalidCastError);
}

TEST_F(TrackerResolverTest, OtherTypesHaveNoDefaultTracker) {
    EXPECT_EQ(TrackerResolver::GetDefaultTracker(typeid(Loose)), std::nullopt);
    // A type without a default tracker yields null from CreateDefaultTracker, not an exception;
    // the throw is kept for a type that was found but is no tracker.
    EXPECT_EQ(TrackerResolver::CreateDefaultTracker(typeid(std::string)), nullptr);
    Loose loose;
    // Put in first so that the null at the end proves an overwrite; the field would otherwise be
    // null from the start.
    loose.tracker = std::make_shared<TrackableTeamTracker>();
    TrackableExtensions::SetDefaultTracker(loose);
    EXPECT_EQ(loose.tracker, nullptr);
}

}  // namespace
}  // namespace qel
