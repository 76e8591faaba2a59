#pragma once

// Trackers: the change sets of tracked objects. A tracker is told of each change by its tracked
// object and never clears itself; its owner clears it after sending or applying the changes.

#include <functional>

#include "userdata/tracked_property.h"
#include "userdata/tracked_value.h"

namespace qel {

class ITracker {
  public:
    virtual ~ITracker() = default;
    virtual bool HasChange() const = 0;
    virtual void Clear() = 0;
};

// Called with the tracker that has just gone from no change to some change.
using TrackerHasChangeSet = std::function<void(ITracker& tracker)>;

// Marks the tracker of a composite (i_trackable.h's ITrackableContainer).
class IContainerTracker : public ITracker {};

// The tracker of a record whose interface is T.
template <class T>
class IPocoTracker : public ITracker {
  public:
    virtual void TrackSet(const TrackedProperty& property, TrackedValue oldValue, TrackedValue newValue) = 0;
};

template <class TKey, class TValue>
class IDictionaryTracker : public ITracker {
  public:
    virtual void TrackAdd(const TKey& key, const TValue& newValue) = 0;
    virtual void TrackRemove(const TKey& key, const TValue& oldValue) = 0;
    virtual void TrackModify(const TKey& key, const TValue& oldValue, const TValue& newValue) = 0;
};

template <class T>
class ISetTracker : public ITracker {
  public:
    virtual void TrackAdd(const T& value) = 0;
    virtual void TrackRemove(const T& value) = 0;
};

template <class T>
class IListTracker : public ITracker {
  public:
    virtual void TrackInsert(int index, const T& newValue) = 0;
    virtual void TrackRemove(int index, const T& oldValue) = 0;
    virtual void TrackModify(int index, const T& oldValue, const T& newValue) = 0;
    virtual void TrackPushFront(const T& newValue) = 0;
    virtual void TrackPushBack(const T& newValue) = 0;
    virtual void TrackPopFront(const T& oldValue) = 0;
    virtual void TrackPopBack(const T& oldValue) = 0;
};

}  // namespace qel
