#pragma once

// Strict number parsing in the invariant culture, as .NET's int.Parse (NumberStyles.Integer) and
// double.Parse (NumberStyles.Float) read text: surrounding ASCII white space and one leading sign are
// allowed, digits are ASCII only, no group separators. Bad text raises FormatError, an integer out of its
// type's range OverflowError. A double out of range reads as an infinity or zero, never an error.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

int32_t ParseInt32(std::string_view text);
int64_t ParseInt64(std::string_view text);
uint64_t ParseUInt64(std::string_view text);
// Also reads "Infinity", "-Infinity" and "NaN" (any case, optionally signed) as .NET does.
double ParseDouble(std::string_view text);

// The same rules; no value for bad text and for out-of-range integers alike.
std::optional<int32_t> TryParseInt32(std::string_view text) noexcept;
std::optional<int64_t> TryParseInt64(std::string_view text) noexcept;
std::optional<uint64_t> TryParseUInt64(std::string_view text) noexcept;
std::optional<double> TryParseDouble(std::string_view text) noexcept;

// Every part between separators, empty ones included: "a,,b" gives "a", "", "b"; "" gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator);
// An empty separator leaves the text whole.
std::vector<std::string> Split(std::string_view text, std::string_view separator);

}  // namespace qel
