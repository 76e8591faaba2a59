#pragma once

// The "ordinary text form" of keys and values in trackers' texts: integers in decimal, texts as
// they are, nothing for null, a record by its own text (a ToString member or a FormatValue
// beside it), else by its dot-qualified type name, as the runtime's default text was.

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "base/date_time.h"
#include "base/format.h"
#include "core/detail/type_name.h"

namespace qel::detail {

template <class T>
std::string TrackableText(const T& value) {
    if constexpr (std::is_same_v<T, DateTime>) {
        return value.ToIsoString();
    } else if constexpr (IsSharedPtr<T>::value) {
        return value == nullptr ? std::string() : TrackableText(*value);
    } else if constexpr (IsOptional<T>::value) {
        return value.has_value() ? TrackableText(*value) : std::string();
    } else if constexpr (Formattable<T>) {
        return Format("{0}", value);
    } else {
        return DotQualifiedName<T>();
    }
}

}  // namespace qel::detail
