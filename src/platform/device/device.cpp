#include "platform/device/device.h"

#include <openssl/rand.h>
#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "base/utf16.h"
#include "build_info.h"
#include "platform/log.h"

namespace qel::platform {
namespace {

constexpr size_t IdBytes = 16;

struct LanguageName {
    std::string_view code;  // ISO 639-1 (and the old codes some systems still use)
    std::string_view name;
};

constexpr LanguageName Languages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
    {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"no", "Norwegian"},
    {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"hr", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},        {"sl", "Slovenian"},
    {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// "zh_TW.UTF-8", "zh_Hant_HK", "ko_KR.eucKR@modifier": language, then territory or script.
std::string LanguageOfLocale(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    const size_t split = locale.find_first_of("_-");
    const std::string language = Lower(locale.substr(0, split));
    if (language.empty() || language == "c" || language == "posix") return "Unknown";
    if (language == "zh") {
        const std::string rest = split == std::string_view::npos ? "" : Lower(locale.substr(split + 1));
        for (const std::string_view part : {"hant", "tw", "hk", "mo"}) {
            if (rest.find(part) != std::string::npos) return "ChineseTraditional";
        }
        for (const std::string_view part : {"hans", "cn", "sg"}) {
            if (rest.find(part) != std::string::npos) return "ChineseSimplified";
        }
        return "Chinese";
    }
    for (const auto& entry : Languages) {
        if (entry.code == language) return std::string(entry.name);
    }
    return "Unknown";
}

std::optional<std::string> ProcessEnvironment(const std::string& name) {
    if (const char* value = std::getenv(name.c_str())) return std::string(value);
    return std::nullopt;
}

bool IsIdentifier(std::string_view text) {
    if (text.size() == IdBytes * 2 + 1 && text.back() == '\n') text.remove_suffix(1);
    return text.size() == IdBytes * 2 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string RandomIdentifier() {
    std::array<unsigned char, IdBytes> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        size_t filled = 0;
        while (filled < bytes.size()) {
            const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
            if (got < 0) {
                if (errno == EINTR) continue;
                throw std::runtime_error("Device: no source of random bytes for the device id");
            }
            filled += static_cast<size_t>(got);
        }
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) {
        text += Hex[byte >> 4];
        text += Hex[byte & 0xf];
    }
    return text;
}

// Log lines stay one line each, whatever a link holds.
std::string Printable(std::string_view text) {
    std::string out;
    for (const char c : SanitizeUtf8(text)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            static constexpr char Hex[] = "0123456789abcdef";
            out += "\\x";
            out += Hex[byte >> 4];
            out += Hex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

Device*& CurrentPointer() {
    static Device* current = nullptr;
    return current;
}

}  // namespace

Device::Device(const Config& config, std::filesystem::path dataDirectory, EnvironmentLookup environment)
    : _dataDirectory(std::move(dataDirectory)),
      _environment(environment ? std::move(environment) : EnvironmentLookup(ProcessEnvironment)),
      _platform(config.GetString("device.platform", "Android")),
      _identifier(config.GetString("device.identifier", "")),
      _reachable(config.GetBool("device.reachable", true)) {}

Device& Device::Current() {
    if (!CurrentPointer()) {
        static Device* process = new Device(Config::Current(), DataDirectory(Config::Current()));
        CurrentPointer() = process;
    }
    return *CurrentPointer();
}

Device::Scope::Scope(Device& device) : _previous(CurrentPointer()) {
    CurrentPointer() = &device;
}

Device::Scope::~Scope() {
    CurrentPointer() = _previous;
}

const std::string& Device::UniqueIdentifier() {
    if (!_uniqueIdentifier) _uniqueIdentifier = LoadOrMakeIdentifier();
    return *_uniqueIdentifier;
}

std::string Device::LoadOrMakeIdentifier() {
    const auto file = _dataDirectory / std::string(IdFileName);
    RemoveStaleTempFiles(file);
    std::string bytes;
    std::string error;
    const ReadStatus status = ReadWholeFile(file, bytes, error);
    if (status == ReadStatus::Read && IsIdentifier(bytes)) return bytes.substr(0, IdBytes * 2);
    if (status != ReadStatus::Missing) {
        // Never overwrite what might be a player's only copy; keep it for a look later.
        const std::string reason = status == ReadStatus::Failed ? error : "it holds no device id";
        std::string moveError;
        const auto aside = KeepAside(file, moveError);
        Log::Warning("Device: " + file.string() + " is unusable (" + reason + "); " +
                     (aside.empty() ? "it could not be kept aside (" + moveError + ")" : "kept as " + aside.string()) +
                     ", a new device id is made");
    }
    std::string id = RandomIdentifier();
    auto failure = EnsurePrivateDirectory(_dataDirectory);
    if (!failure) failure = ReplaceFile(file, id + "\n", _crashHook);
    // The id still serves this run; only its persistence is lost.
    if (failure) Log::Error("Device: cannot keep the device id, " + *failure);
    return id;
}

std::string Device::SystemLanguage() const {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const auto value = _environment(name); value && !value->empty()) return LanguageOfLocale(*value);
    }
    return "Unknown";
}

std::string_view Device::ApplicationVersion() {
    return QEL_VERSION;
}

bool Device::IsDebugBuild() {
    return Log::IsDebugBuild();
}

void Device::Quit() {
    _quitRequested = true;
    // An exit hook that ends up quitting again must not recurse.
    if (!_exitHook || _inExitHook) return;
    _inExitHook = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_inExitHook};
    _exitHook();
}

void Device::OpenUrl(std::string_view url) {
    _openedUrls.emplace_back(url);
    Log::Info("Device: open link " + Printable(url));
}

}  // namespace qel::platform
