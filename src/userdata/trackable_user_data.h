/*
 * Keeps the user record as plain fields behind the IUserData interface, with a descriptor for each
 * property. Getters return the field directly, while setters pick their descriptor from
 * PropertyTable and go through the tracking base class. Clone relies on the copy constructor.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "userdata/i_user_data.h"
#include "userdata/trackable_poco.h"
#include "userdata/tracked_property.h"
#include "userdata/user_permission.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

// The user record. Its setters record a change in the attached tracker only when the value
// differs (trackable_poco.h).
class TrackableUserData final : public TrackablePoco<IUserData, TrackableUserData> {
  public:
    // One descriptor per property, in declaration order.
    struct Properties {
        // These are references because a TrackedProperty cannot be copied and trackers tell
        // properties apart by descriptor identity; they must refer to the entries PropertyList
        // owns.
        const TrackedProperty& Tag;
        const TrackedProperty& Permission;
        const TrackedProperty& RegisterTime;
        const TrackedProperty& Name;
        const TrackedProperty& GemCash;
        const TrackedProperty& GemEvent;
        const TrackedProperty& FateLevel;
    };
    // Owns the descriptors; use it to find a property by name or to go through them by index.
    static const TrackedPropertyTable<IUserData>& PropertyList();
    // The same descriptors as named fields, for code that knows the property when it is written.
    static const Properties& PropertyTable();

    TrackableUserData() = default;
    // Clone needs this to be callable through make_shared. The fields are copied directly, without
    // running the setters.
    TrackableUserData(const TrackableUserData&) = default;

    // Returns a reference into the record, so a later SetTag shows through it; copy the value to
    // keep the old one.
    const std::optional<std::string>& Tag() const override { return _tag; }
    void SetTag(std::optional<std::string> value) override;
    UserPermission Permission() const override { return _permission; }
    void SetPermission(UserPermission value) override;
    DateTime RegisterTime() const override { return _registerTime; }
    void SetRegisterTime(DateTime value) override;
    const std::optional<std::string>& Name() const override { return _name; }
    void SetName(std::optional<std::string> value) override;
    int32_t GemCash() const override { return _gemCash; }
    void SetGemCash(int32_t value) override;
    int32_t GemEvent() const override { return _gemEvent; }
    void SetGemEvent(int32_t value) override;
    int32_t FateLevel() const override { return _fateLevel; }
    void SetFateLevel(int32_t value) override;

    // The values without the tracker.
    std::shared_ptr<TrackableUserData> Clone() const { return std::make_shared<TrackableUserData>(*this); }

  private:
    // No value is distinct from an empty string.
    std::optional<std::string> _tag;
    UserPermission _permission = UserPermission::Normal;
    DateTime _registerTime;
    std::optional<std::string> _name;
    // With a tracker attached to a fresh record, setting 0 records nothing, while setting 5
    // records a change from 0 to 5.
    int32_t _gemCash = 0;
    int32_t _gemEvent = 0;
    int32_t _fateLevel = 0;
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
