#pragma once

// A small BSON reader that turns one document into a JSON document, for the packed table rows.
// It reads documents, arrays, strings, 32- and 64-bit integers, doubles, booleans, null, binary and UTC
// date-times; a date-time becomes its JSON text form (json_date.h) in the kind the caller asks for.
// Every length is checked against the buffer and the enclosing document before it is used, so a
// malformed or hostile buffer gives JsonSerializationError and never a read past its end.

#include <cstdint>
#include <span>

#include "base/date_time.h"
#include "platform/json/json.h"

namespace qel::platform::json {

struct BsonReadOptions {
    // The root document's values, in order, as an array (their keys are not read).
    bool readRootValueAsArray = false;
    // Unspecified: the UTC wall-clock time of no kind; Utc; Local: the device's local time.
    DateTimeKind dateTimeKind = DateTimeKind::Unspecified;
};

// The buffer must hold exactly one document.
Json ReadBson(std::span<const uint8_t> bytes, const BsonReadOptions& options = {});

}  // namespace qel::platform::json
