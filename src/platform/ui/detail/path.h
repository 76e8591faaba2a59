#pragma once

#include <cstddef>
#include <string_view>

#include "base/parse.h"

namespace qel::platform::ui::detail {

// One part of a node path: "name" or "name[i]" (the i-th of that name, from 0). False for
// an empty part.
inline bool MatchPathSegment(std::string_view segment, std::string_view& name, size_t& index) {
    index = 0;
    name = segment;
    if (segment.empty()) return false;
    if (segment.back() != ']') return true;
    size_t open = segment.rfind('[');
    if (open == std::string_view::npos) return true;
    auto parsed = TryParseInt32(segment.substr(open + 1, segment.size() - open - 2));
    if (!parsed || *parsed < 0) return true;  // not an index: the brackets belong to the name
    name = segment.substr(0, open);
    index = static_cast<size_t>(*parsed);
    return true;
}

}  // namespace qel::platform::ui::detail
