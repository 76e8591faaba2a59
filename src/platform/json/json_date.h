#pragma once

// The text forms of dates and time spans inside JSON documents, as the managed runtime's JSON library
// wrote them: ISO 8601 with the fraction trimmed of trailing zeros ("2024-03-01T09:00:00",
// "2024-03-01T09:00:00.5Z"); UTC values end in "Z", local values carry the device's offset
// ("+09:00"), unspecified ones neither. Time spans are "[-][d.]hh:mm:ss[.fffffff]".

#include <string>
#include <string_view>

#include "base/date_time.h"

namespace qel::platform::json {

std::string DateTimeToJsonText(DateTime value);
// "Z" gives Utc and no suffix Unspecified; an offset is turned into the device's local time (Local
// kind). FormatError for anything else.
DateTime DateTimeFromJsonText(std::string_view text);

std::string TimeSpanToJsonText(TimeSpan value);
// Also reads the shorter forms "d", "hh:mm" and "d.hh:mm"; FormatError for anything else and
// OverflowError for a span outside the tick range.
TimeSpan TimeSpanFromJsonText(std::string_view text);

}  // namespace qel::platform::json
