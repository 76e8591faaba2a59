/*
 * Runs one typed test over four kinds of tracked object (list, set, dictionary, record) to check
 * how a tracker is attached, refused, left out of a copy and detached. The kind structs feed the
 * test through TypeParam: it builds Kind::Object, works on it through ITrackable and lets
 * Kind::Change make the edits. The steps build on one another: the edit made after attaching is
 * what gives the later checks on the clone and on detaching something to disprove.
 */
#include "userdata/tracker_holder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/errors.h"
#include "userdata/trackable_dictionary.h"
#include "userdata/trackable_list.h"
#include "userdata/trackable_set.h"
#include "userdata/trackable_user_data.h"

namespace qel {
namespace {

using Vrel::PellanSupport::GameCommon::Model::IUserData;
using Vrel::PellanSupport::GameCommon::Model::TrackableUserData;

// Each tracked kind with its own tracker, a tracker of another kind, a change (n differs per call)
// and its error text.
struct ListKind {
    using Object = TrackableList<int>;
    using Own = TrackableListTracker<int>;
    using Other = TrackableSetTracker<int>;
    static void Change(Object& o, int n) { o.Add(n); }
    static constexpr const char* kError = "TrackableList: the tracker is no IListTracker of its items";
};
struct SetKind {
    using Object = TrackableSet<int>;
    using Own = TrackableSetTracker<int>;
    using Other = TrackableListTracker<int>;
    static void Change(Object& o, int n) { o.Add(n); }
    static constexpr const char* kError = "TrackableSet: the tracker is no ISetTracker of its elements";
};
// Own and Other are the same template here and differ only in the value type, int against long, so
// the refusal has to look at the type arguments and not just at the container kind.
struct DictionaryKind {
    using Object = TrackableDictionary<int, int>;
    using Own = TrackableDictionaryTracker<int, int>;
    using Other = TrackableDictionaryTracker<int, long>;
    static void Change(Object& o, int n) { o.Add(n, n); }
    static constexpr const char* kError =
        "TrackableDictionary: the tracker is no IDictionaryTracker of its key and value";
};
struct RecordKind {
    using Object = TrackableUserData;
    using Own = TrackablePocoTracker<IUserData>;
    using Other = TrackableSetTracker<int>;
    static void Change(Object& o, int n) { o.SetGemCash(n); }
    static constexpr const char* kError = "TrackablePoco: the tracker is no IPocoTracker of the record";
};

template <class Kind>
class TrackerHolderTest : public ::testing::Test {};
using Kinds = ::testing::Types<ListKind, SetKind, DictionaryKind, RecordKind>;
TYPED_TEST_SUITE(TrackerHolderTest, Kinds);

TYPED_TEST(TrackerHolderTest, HoldsOneTrackerOfItsOwnKind) {
    using Kind = TypeParam;
    typename Kind::Object object;
    ITrackable& trackable = object;
    EXPECT_FALSE(trackable.Changed());
    Kind::Change(object, 1);  // nothing is recorded without a tracker
    EXPECT_EQ(trackable.AnyTracker(), nullptr);

    const auto own = std::make_shared<typename Kind::Own>();
    trackable.SetAnyTracker(own);
    EXPECT_EQ(object.Tracker(), own);
    EXPECT_FALSE(trackable.Changed());
    Kind::Change(object, 2);
    EXPECT_TRUE(trackable.Changed());

    // A tracker of another kind is refused, naming the kind, and the attached one stays.
    try {
        trackable.SetAnyTracker(std::make_shared<typename Kind::Other>());
        ADD_FAILURE() << "a tracker of another kind was accepted";
    } catch (const InvalidCastError& e) {
        EXPECT_STREQ(e.what(), Kind::kError);
    }
    EXPECT_EQ(trackable.AnyTracker(), own);

    // A copy starts without a tracker.
    EXPECT_EQ(trackable.CloneTrackable()->AnyTracker(), nullptr);
    // The original still reports a change at this point, so false here shows that the copy did not
    // take the recorded state along.
    EXPECT_FALSE(trackable.CloneTrackable()->Changed());

    // Null is accepted and detaches the tracker. Changed() was true until now, so the last check
    // shows that it falls back to false without one.
    trackable.SetAnyTracker(nullptr);
    EXPECT_EQ(object.Tracker(), nullptr);
    EXPECT_FALSE(trackable.Changed());
}

}  // namespace
}  // namespace qel
