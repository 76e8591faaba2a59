// qel-tool save decode: prints the saved runs of a stored-settings file as readable JSON, one per server
// end point, with their reward offers. The file is only read.
//
//   qel-tool save decode [--tag TAG] [SETTINGS_FILE]
//
// TAG is the account user's tag the run was saved under (the pass phrase is made from it); without it
// the empty tag is tried. SETTINGS_FILE defaults to the player's own settings file.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

#include "adventure/saved_adventure.h"
#include "base/utf16.h"
#include "command.h"
#include "platform/json/json.h"
#include "platform/settings/stored_settings.h"

namespace qel::tool {
namespace {

constexpr std::string_view Prefix = "Qel:";
constexpr std::string_view Suffix = ":GameContext";

std::optional<std::string> Decrypted(const AesEncryptor& encryptor, const platform::json::Json& value) {
    if (!value.is_string()) return std::nullopt;
    auto plain = encryptor.Decrypt(value.get<std::string>());
    if (!plain || SanitizeUtf8(*plain) != *plain) return std::nullopt;
    return plain;
}

// Indented JSON; none when the text is not JSON (a wrong pass phrase can decrypt to noise).
std::optional<std::string> Readable(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    try {
        return platform::json::Dump(platform::json::Parse(*text), platform::json::Formatting::Indented);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

int RunSave(CommandContext& context) {
    std::optional<std::string> tag;
    std::optional<std::filesystem::path> file;
    auto& args = context.args;
    if (args.empty() || args[0] != "decode") {
        context.err << "usage: qel-tool save decode [--tag TAG] [SETTINGS_FILE]\n";
        return kExitBadInput;
    }
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--tag" && i + 1 < args.size()) {
            tag = args[++i];
        } else if (!file && args[i].rfind("--", 0) != 0) {
            file = args[i];
        } else {
            context.err << "usage: qel-tool save decode [--tag TAG] [SETTINGS_FILE]\n";
            return kExitBadInput;
        }
    }
    if (!file) file = platform::DataDirectory(context.config) / std::string(platform::StoredSettings::FileName);
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        context.err << "qel-tool save: cannot read " << file->string() << "\n";
        return kExitBadInput;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    platform::json::Json document;
    try {
        document = platform::json::Parse(bytes);
    } catch (const std::exception& e) {
        context.err << "qel-tool save: " << file->string() << " is not a settings file: " << e.what() << "\n";
        return kExitBadInput;
    }
    if (!document.is_object()) {
        context.err << "qel-tool save: " << file->string() << " is not a settings file\n";
        return kExitBadInput;
    }

    const AesEncryptor encryptor(Vrel::Game::SavedAdventure::MakeContextEncryptorKey(tag.value_or("")),
                                 AesEncryptor::KeySize::KeySize128);
    int found = 0;
    int unreadable = 0;
    for (const auto& [key, value] : document.items()) {
        if (key.size() <= Prefix.size() + Suffix.size() || key.rfind(Prefix, 0) != 0 ||
            key.compare(key.size() - Suffix.size(), Suffix.size(), Suffix) != 0) {
            continue;
        }
        ++found;
        const std::string endPoint = key.substr(Prefix.size(), key.size() - Prefix.size() - Suffix.size());
        context.out << "# end point " << endPoint << "\n";
        const auto run = Readable(Decrypted(encryptor, value));
        if (!run) {
            ++unreadable;
            context.out << "(the run does not decrypt under this tag)\n";
            continue;
        }
        context.out << *run << "\n";
        const std::string mapKey = std::string(Prefix) + endPoint + ":RewardContextMap";
        if (const auto map = document.find(mapKey); map != document.end()) {
            const auto offers = Readable(Decrypted(encryptor, *map));
            context.out << "# reward offers\n" << offers.value_or("(do not decrypt)") << "\n";
        }
    }
    if (found == 0) {
        context.err << "qel-tool save: " << file->string() << " holds no saved run\n";
        return kExitFailed;
    }
    return unreadable == 0 ? kExitOk : kExitFailed;
}

const CommandRegistration registration("save", "save decode [--tag TAG] [SETTINGS_FILE]   print the saved runs as JSON",
                                       &RunSave);

}  // namespace
}  // namespace qel::tool
