/*
 * Maps the members of Clock::SyncData to wire fields from outside the class, so that PrLogin can
 * nest the record as its field 4.
 */
#pragma once

// The clock's sync record as the login reply carries it: both date-times always, the rest when set.

#include <tuple>

#include "core/clock.h"
#include "protocol/message_fields.h"
#include "userdata/proto_contract.h"

// The messages declare Fields() themselves; for this core type the list stands in a
// specialization, which must be visible before the contract below is used.
template <>
struct qel::MessageFieldList<qel::Clock::SyncData> {
    using SyncData = qel::Clock::SyncData;
    static auto Fields() {
        // The field numbers are SyncData's own constants, so a number is changed there and not
        // here.
        return std::tuple(WireField(SyncData::kSystemUtcNow, "SystemUtcNow", &SyncData::SystemUtcNow),
                          WireField(SyncData::kShiftOffset, "ShiftOffset", &SyncData::ShiftOffset),
                          WireField(SyncData::kScale, "Scale", &SyncData::Scale),
                          WireField(SyncData::kScaleOrigin, "ScaleOrigin", &SyncData::ScaleOrigin),
                          WireField(SyncData::kServiceTimeZoneId, "ServiceTimeZoneId", &SyncData::ServiceTimeZoneId),
                          WireField(SyncData::kServiceTimeBaseUtcOffset, "ServiceTimeBaseUtcOffset",
                                    &SyncData::ServiceTimeBaseUtcOffset),
                          WireField(SyncData::kUtcDateLineOffset, "UtcDateLineOffset", &SyncData::UtcDateLineOffset));
    }
};

template <>
struct qel::ProtoContract<qel::Clock::SyncData> : qel::FieldListContract<qel::Clock::SyncData> {};
