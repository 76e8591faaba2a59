/*
 * Turns a command's arguments into a pass phrase in three steps: parse the options, fetch the text
 * from the setting or the file, then check its length. Each failure prints its own message and
 * ends the function early, so a returned phrase has passed the length check.
 */
#pragma once

// The pass-phrase options shared by encrypt and decrypt: exactly one of "--phrase-setting NAME" (a key
// of the run-time settings) or "--phrase-file F" (the file's text, one trailing line break dropped).

#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "base/utf16.h"
#include "command.h"
#include "core/aes_encryptor.h"

namespace qel::tool {

// The phrase, or none after printing why to context.err.
inline std::optional<std::string> ReadPhrase(CommandContext& context, std::string_view command) {
    std::optional<std::string> setting;
    std::optional<std::string> file;
    for (size_t i = 0; i < context.args.size(); ++i) {
        const std::string& arg = context.args[i];
        // An option in last place has no value and falls through to the unexpected-argument error.
        // A repeated option overwrites its earlier value.
        if ((arg == "--phrase-setting" || arg == "--phrase-file") && i + 1 < context.args.size()) {
            (arg == "--phrase-setting" ? setting : file) = context.args[++i];
        } else {
            context.err << "qel-tool " << command << ": unexpected argument " << arg << "\n";
            return std::nullopt;
        }
    }
    // Equal flags mean neither or both were given.
    if (setting.has_value() == file.has_value()) {
        context.err << "qel-tool " << command << ": give exactly one of --phrase-setting NAME or --phrase-file F\n";
        return std::nullopt;
    }
    std::string phrase;
    if (setting) {
        auto value = context.config.GetString(*setting);
        if (!value || value->empty()) {
            context.err << "qel-tool " << command << ": the setting " << *setting << " is not set\n";
            return std::nullopt;
        }
        phrase = std::move(*value);
    } else {
        // Binary mode keeps the line end as stored, so the trimming below sees the same bytes on
        // every platform.
        std::ifstream in(*file, std::ios::binary);
        if (!in) {
            context.err << "qel-tool " << command << ": cannot read " << *file << "\n";
            return std::nullopt;
        }
        phrase.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The order matters: "abc\r\n" loses the line feed, then the carriage return. "abc\n\n"
        // keeps one line feed, and spaces stay part of the phrase.
        if (!phrase.empty() && phrase.back() == '\n') phrase.pop_back();
        if (!phrase.empty() && phrase.back() == '\r') phrase.pop_back();
    }
    // Measured in UTF-16 units rather than bytes, so an accented letter of two UTF-8 bytes counts
    // once.
    if (Utf16Length(phrase) < AesEncryptor::MinimumSaltLength) {
        context.err << "qel-tool " << command << ": the pass phrase is shorter than " << AesEncryptor::MinimumSaltLength
                    << " characters\n";
        return std::nullopt;
    }
    return phrase;
}

}  // namespace qel::tool
