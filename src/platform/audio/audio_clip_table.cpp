/*
 * Parses clip lengths from text and answers lookups by name. LoadText takes the text line by line,
 * Fields cuts a line into words, and IsLength checks the number, the same test Register applies to
 * lengths set from code. Both ways of filling replace an earlier length of the same clip.
 */
#include "platform/audio/audio_clip_table.h"

#include <cmath>
#include <vector>

#include "base/errors.h"
#include "base/parse.h"

namespace qel::platform {
namespace {

bool IsSpace(char c) {
    // '\r' counts as space so that "\r\n" line ends do no harm: "SFX_GetGem 1.25\r" still gives
    // two fields.
    return c == ' ' || c == '\t' || c == '\r';
}

// The fields are views into `line` and are valid only as long as its characters are.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && IsSpace(line[pos])) ++pos;
        const size_t start = pos;
        while (pos < line.size() && !IsSpace(line[pos])) ++pos;
        if (pos > start) fields.push_back(line.substr(start, pos - start));
    }
    return fields;
}

bool IsLength(double seconds) {
    return std::isfinite(seconds) && seconds >= 0;
}

}  // namespace

void AudioClipTable::Register(std::string clip, double seconds) {
    if (!IsLength(seconds)) throw ArgumentOutOfRangeError("seconds");
    _lengths.insert_or_assign(std::move(clip), seconds);
}

bool AudioClipTable::LoadText(std::string_view text, std::string& error) {
    // Gathered apart from the table, so that a failure on a later line leaves nothing half loaded.
    // It also limits the duplicate check to this text: a clip already in the table is simply
    // replaced.
    std::map<std::string, double, std::less<>> loaded;
    int number = 0;
    for (const auto& line : Split(text, '\n')) {
        ++number;
        const auto fields = Fields(line);
        if (fields.empty() || fields[0].starts_with('#')) continue;
        const auto where = "AudioClipTable: line " + std::to_string(number) + ": ";
        if (fields.size() != 2) {
            error = where + "expected a clip name and its length in seconds";
            return false;
        }
        const auto seconds = TryParseDouble(fields[1]);
        if (!seconds || !IsLength(*seconds)) {
            error = where + "bad length \"" + std::string(fields[1]) + "\"";
            return false;
        }
        if (!loaded.emplace(std::string(fields[0]), *seconds).second) {
            error = where + "clip " + std::string(fields[0]) + " is named twice";
            return false;
        }
    }
    for (auto& [clip, seconds] : loaded) _lengths.insert_or_assign(clip, seconds);
    return true;
}

std::optional<double> AudioClipTable::Length(std::string_view clip) const {
    if (const auto it = _lengths.find(clip); it != _lengths.end()) return it->second;
    return std::nullopt;
}

}  // namespace qel::platform
