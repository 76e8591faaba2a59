/*
 * Builds the shared settings on first use, the reader's from the writer's and the untyped reader's
 * from the reader's, and prepares raw input for parsing. The settings are static objects handed
 * out by reference, so a change made through an accessor is seen by its later callers.
 */
#include "core/json_helper.h"

#include <memory>

#include "base/utf16.h"

namespace qel {
namespace {

// White space as the managed runtime's regular expressions see it ("\s").
bool IsRegexSpace(char32_t c) {
    switch (c) {
        case U'\t':
        case U'\n':
        case U'\v':
        case U'\f':
        case U'\r':
        case U' ':
        case U'\u0085':
        case U'\u00A0':
        case U'\u1680':
        case U'\u2028':
        case U'\u2029':
        case U'\u202F':
        case U'\u205F':
        case U'\u3000':
            return true;
        default:
            // The range ends before the zero-width space U+200B, which does not count as white
            // space.
            return c >= U'\u2000' && c <= U'\u200A';
    }
}

}  // namespace

JsonSerializerSettings& JsonHelper::SerializerSettings() {
    static JsonSerializerSettings settings = [] {
        JsonSerializerSettings made;
        made.TypeNames = TypeNameHandling::Auto;
        made.DefaultValues = DefaultValueHandling::Ignore;
        made.ReferenceLoops = ReferenceLoopHandling::Ignore;
        made.Converters = {std::make_shared<StringEnumConverter>()};
        made.Binder = &JsonSerializationBinder::Instance();
        return made;
    }();
    return settings;
}

JsonSerializerSettings& JsonHelper::DeserializerSettings() {
    static JsonSerializerSettings settings = [] {
        // Converters and binder are copied at the first call, so later changes to the writer's
        // settings do not reach the reader.
        const JsonSerializerSettings& writer = SerializerSettings();
        JsonSerializerSettings made;
        made.TypeNames = TypeNameHandling::Auto;
        made.DefaultValues = DefaultValueHandling::Populate;
        made.ReferenceLoops = writer.ReferenceLoops;
        made.Converters = writer.Converters;
        made.Binder = writer.Binder;
        return made;
    }();
    return settings;
}

const JsonSerializerSettings& JsonHelper::UntypedDeserializerSettings() {
    static const JsonSerializerSettings settings = [] {
        // A copy taken once: a converter must be in the reader's list before the first call here
        // to serve untyped reads.
        JsonSerializerSettings copy = DeserializerSettings();
        copy.TypeNames = TypeNameHandling::None;
        return copy;
    }();
    return settings;
}

std::string JsonHelper::RemoveLineComment(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t next = pos;
        if (!IsRegexSpace(NextCodePoint(text, next))) break;
        pos = next;
    }
    if (text.substr(pos, 2) != "//") return std::string(text);
    const size_t lineFeed = text.find('\n', pos + 2);
    if (lineFeed == std::string_view::npos) return std::string(text);
    // For "\n //v2\n{}", pos is 2 and lineFeed is 6, so the result is "\n{}".
    std::string result = "\n";
    result.append(text.substr(lineFeed + 1));
    return result;
}

std::optional<std::span<const uint8_t>> JsonHelper::BytesOf(const std::any& data) {
    // The span borrows the bytes held by data, so data must outlive it. any_cast matches exact
    // types, so a span of non-const bytes gives nullopt.
    if (const auto* bytes = std::any_cast<std::vector<uint8_t>>(&data)) return std::span<const uint8_t>(*bytes);
    if (const auto* view = std::any_cast<std::span<const uint8_t>>(&data)) return *view;
    return std::nullopt;
}

}  // namespace qel
