#include "data/detail/json_text_lines.h"

namespace qel::detail {

int LineOfArrayElement(std::string_view text, size_t index) {
    int line = 1;
    int depth = 0;
    size_t element = 0;
    bool expectElement = false;  // inside the top-level array, before an element's first character
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') continue;
        if (c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
            const bool block = text[i + 1] == '*';
            for (i += 2; i < text.size(); ++i) {
                if (text[i] == '\n') {
                    if (!block) break;
                    ++line;
                } else if (block && text[i] == '*' && i + 1 < text.size() && text[i + 1] == '/') {
                    ++i;
                    break;
                }
            }
            // The inner loop stopped on the newline and the outer loop steps past it, so it has to
            // be counted here.
            if (!block && i < text.size()) ++line;
            continue;
        }
        // Tested before the depth changes, so an element that opens with a bracket is found too. A
        // trailing comma starts no element: "[1,]" has none at index 1.
        if (expectElement && depth == 1 && c != ']' && c != ',') {
            if (element == index) return line;
            expectElement = false;
        }
        if (c == '"') {
            // Commas and brackets inside a string must not count, and an escaped quote must not
            // end it.
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\')
                    ++i;
                else if (text[i] == '\n')
                    ++line;
            }
            continue;
        }
        if (c == '[' || c == '{') {
            if (++depth == 1 && c == '[') expectElement = true;
        } else if (c == ']' || c == '}') {
            if (--depth <= 0) return 0;
        } else if (c == ',' && depth == 1) {
            ++element;
            expectElement = true;
        }
    }
    return 0;
}

}  // namespace qel::detail
