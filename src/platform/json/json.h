#pragma once

// The JSON document type of the game (nlohmann ordered_json: members keep their order) and the one
// way text becomes a document and back.
//
// Reading skips "//" and "/* */" comments, reads ill-formed UTF-8 in strings as U+FFFD (one per maximal
// subpart, as everywhere else), refuses nesting deeper than MaxDepth (a hostile text must not exhaust the
// stack of whoever walks the tree) and reports every failure as JsonSerializationError with its line and
// column.
// Writing replaces invalid UTF-8 in strings by U+FFFD instead of failing.

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qel::platform::json {

using Json = nlohmann::ordered_json;

inline constexpr int MaxDepth = 64;

enum class Formatting { None, Indented };

// JsonSerializationError for malformed text, trailing content or too deep a nesting.
Json Parse(std::string_view text);
// Reads a document that is an array one element at a time, handing each to `element` with its index
// as soon as it is read, so that a large table never stands whole in memory. False, with nothing
// read, when the document is not an array. The rules and failures are Parse's; a failure after some
// elements were handed over still fails the whole read.
bool ParseArrayElements(std::string_view text, const std::function<void(Json&&, size_t)>& element);
std::string Dump(const Json& value, Formatting formatting = Formatting::None);

}  // namespace qel::platform::json
