#pragma once

// The JSON document type of the game (nlohmann ordered_json: members keep their order) and the one
// way text becomes a document and back.
//
// Reading skips "//" and "/* */" comments, refuses nesting deeper than MaxDepth (a hostile text must not
// exhaust the stack of whoever walks the tree) and reports every failure as JsonSerializationError.
// Writing replaces invalid UTF-8 in strings by U+FFFD instead of failing.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qel::platform::json {

using Json = nlohmann::ordered_json;

inline constexpr int MaxDepth = 64;

enum class Formatting { None, Indented };

// JsonSerializationError for malformed text, trailing content or too deep a nesting.
Json Parse(std::string_view text);
std::string Dump(const Json& value, Formatting formatting = Formatting::None);

}  // namespace qel::platform::json
