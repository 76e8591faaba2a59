#pragma once

// A tracked object: it owns its data and reports every change to an attached tracker
// (i_tracker.h), which folds the changes into a change set.
//
// C++ cannot overload an accessor on its return type, so the interface's untyped tracker
// accessors are AnyTracker and SetAnyTracker; each tracked type also has a typed Tracker() and
// SetTracker(). CloneTrackable is the untyped face of each type's typed Clone().

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace qel {

class ITracker;
class ITrackable;

// The name of a child: a dictionary key or list position as an integer, a part name as text,
// or none (a missing name).
using TrackableName = std::variant<std::monostate, int64_t, std::string>;

struct TrackableChild {
    TrackableName Name;
    std::shared_ptr<ITrackable> Trackable;
};

class ITrackable {
  public:
    virtual ~ITrackable() = default;

    // A tracker is attached and holds a change.
    virtual bool Changed() const = 0;
    virtual std::shared_ptr<ITracker> AnyTracker() const = 0;
    // Accepts null or a tracker of this object's kind; any other tracker raises
    // InvalidCastError and the old one stays attached.
    virtual void SetAnyTracker(std::shared_ptr<ITracker> tracker) = 0;
    // A copy without a tracker.
    virtual std::shared_ptr<ITrackable> CloneTrackable() const = 0;
    virtual std::shared_ptr<ITrackable> GetChildTrackable(const TrackableName& name) const = 0;
    // Computed afresh on each call.
    virtual std::vector<TrackableChild> GetChildTrackables(bool changedOnly) const = 0;
};

// Marks a tracked record (trackable_poco.h).
class ITrackablePoco : public ITrackable {};

// Marks a composite of tracked parts, each with its own tracker.
class ITrackableContainer : public ITrackable {};

}  // namespace qel
