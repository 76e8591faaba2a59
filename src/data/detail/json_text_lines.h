#pragma once

#include <cstddef>
#include <string_view>

namespace qel::detail {

// The 1-based line on which element `index` of the top-level JSON array in `text` starts, for error
// messages; 0 when the text has no such element. Comments and strings are skipped as a JSON reader
// skips them; the text is not otherwise checked.
int LineOfArrayElement(std::string_view text, size_t index);

}  // namespace qel::detail
