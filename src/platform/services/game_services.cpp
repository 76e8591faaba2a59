/*
 * Simulates sign-in, access codes and achievements, with the outcome steered by the configured
 * sign-in mode. Authenticate sets the flag that both RequestServerSideAccess and ReportProgress
 * depend on, so it has to come first for either to succeed. Answers are posted to a frame loop,
 * and in Silent mode these three calls return without posting anything. Achievements have no copy
 * in memory: each report reads the file, merges the entry and replaces the file.
 */
#include "platform/services/game_services.h"

#include <ctime>
#include <memory>

#include "base/errors.h"
#include "platform/config.h"
#include "platform/crypto/secure_random.h"
#include "platform/device/device.h"
#include "platform/json/json.h"
#include "platform/log.h"
#include "platform/services/signed_code.h"
#include "platform/settings/atomic_file.h"
#include "platform/task/frame_loop.h"

namespace qel::platform::services {

namespace {

GameServices*& CurrentSlot() {
    static GameServices* current = nullptr;
    return current;
}

// Whole seconds only; any fraction of the time point is not printed.
std::string UtcText(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Twelve random bytes become 24 hex digits, high half first: byte 0xAF gives "af". The nonce makes
// two codes for the same player in the same second differ.
std::string Nonce() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t byte : crypto::SecureRandomBytes(12)) {
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 15]);
    }
    return out;
}

}  // namespace

// Matching is exact and case-sensitive, so "Success" is refused just like an unknown word.
GameServices::SignInMode GameServices::ParseSignInMode(std::string_view text) {
    if (text == "success") return SignInMode::Success;
    if (text == "failure") return SignInMode::Failure;
    if (text == "emptyCode") return SignInMode::EmptyCode;
    if (text == "silent") return SignInMode::Silent;
    throw InvalidOperationError("GameServices: gameServices.signIn must be success, failure, emptyCode or silent, not \"" +
                                std::string(text) + "\"");
}

GameServices::Options GameServices::OptionsFromConfig(const Config& config, const std::filesystem::path& dataDirectory,
                                                      std::string_view deviceId) {
    Options options;
    options.signIn = ParseSignInMode(config.GetString("gameServices.signIn", "success"));
    options.player = config.GetString("gameServices.player", "");
    if (options.player.empty()) options.player = "player-" + std::string(deviceId);
    // Stays empty when the setting is absent or too short; Authenticate then reports failure
    // instead of the options failing here.
    options.secret = SigningSecret(config, SignedPurpose::GameServicesSignIn);
    options.achievementsFile = dataDirectory / std::string(FileName);
    options.timeoutSeconds = config.GetDouble("gameServices.timeoutSeconds", DefaultTimeoutSeconds);
    // Written as a negated comparison so that NaN falls back to the default along with zero and
    // negative values.
    if (!(options.timeoutSeconds > 0)) options.timeoutSeconds = DefaultTimeoutSeconds;
    return options;
}

GameServices::GameServices(Options options, FrameLoop* loop) : _options(std::move(options)), _loop(loop) {
    if (!_options.now) _options.now = [] { return std::chrono::system_clock::now(); };
}

GameServices& GameServices::Current() {
    if (GameServices* current = CurrentSlot()) return *current;
    const Config& config = Config::Current();
    // The options are read once, when this static is first reached. Later configuration changes do
    // not alter this instance, and while a Scope is active it is not built at all.
    static GameServices process(
        OptionsFromConfig(config, DataDirectory(config), Device::Current().UniqueIdentifier()));
    return process;
}

GameServices::Scope::Scope(GameServices& services) : _previous(CurrentSlot()) {
    CurrentSlot() = &services;
}

GameServices::Scope::~Scope() {
    CurrentSlot() = _previous;
}

void GameServices::Post(std::function<void()> callback) {
    FrameLoop& loop = _loop != nullptr ? *_loop : FrameLoop::Current();
    loop.Post(std::move(callback));
}

// The flag is updated at once while the status arrives later through the loop. A repeated call
// that fails also clears an earlier success.
void GameServices::Authenticate(std::function<void(int status)> onStatus) {
    if (_options.signIn == SignInMode::Silent) return;
    // EmptyCode counts as signed in here; it differs from Success only when the access code is
    // requested.
    const bool ok = _options.signIn != SignInMode::Failure && _options.secret.has_value();
    if (!_options.secret) Log::Warning("GameServices: no signing secret is configured; sign-in fails");
    _authenticated = ok;
    if (_debugLog) Log::Info(std::string("GameServices: sign-in ") + (ok ? "succeeded" : "failed"));
    if (onStatus) Post([onStatus = std::move(onStatus), ok] { onStatus(ok ? 0 : 1); });
}

// An answer is posted even when no code can be made; the empty string is the sign of that. The
// mode is checked again here because SetSignInMode can change it after sign-in.
void GameServices::RequestServerSideAccess(bool /*forceRefreshToken*/, std::function<void(std::string code)> onCode) {
    if (_options.signIn == SignInMode::Silent) return;
    std::string code;
    if (_authenticated && _options.signIn == SignInMode::Success && _options.secret) {
        SignInClaims claims;
        claims.player = _options.player;
        claims.issuedUnix = std::chrono::duration_cast<std::chrono::seconds>(_options.now().time_since_epoch()).count();
        claims.nonce = Nonce();
        code = MakeSignedCode(SignedPurpose::GameServicesSignIn, SignInPayload(claims), *_options.secret);
    }
    // The lambda is mutable because it moves its captured code out into the callback; a const
    // capture would be copied instead.
    if (onCode) Post([onCode = std::move(onCode), code = std::move(code)]() mutable { onCode(std::move(code)); });
}

// A missing file gives an empty list without a log line, since only a parse failure reaches the
// handler below.
std::vector<GameServices::Reported> GameServices::ReportedAchievements() const {
    std::vector<Reported> out;
    std::string bytes;
    std::string error;
    if (ReadWholeFile(_options.achievementsFile, bytes, error) != ReadStatus::Read) return out;
    try {
        const json::Json root = json::Parse(bytes);
        // at() and get() throw on a missing or mistyped field, which sends the whole file to the
        // handler; only "time" may be absent.
        for (const auto& entry : root.at("achievements")) {
            Reported reported;
            reported.id = entry.at("id").get<std::string>();
            reported.progress = entry.at("progress").get<double>();
            reported.time = entry.value("time", "");
            out.push_back(std::move(reported));
        }
    } catch (const std::exception& e) {
        Log::Warning("GameServices: " + _options.achievementsFile.string() + " does not read: " + e.what());
        // Entries read before the error are dropped too, so the result is the full list or
        // nothing.
        out.clear();
    }
    return out;
}

// Merges one report into the stored list and writes the list back whole. An id already present is
// updated in place, so the order of first reports is kept.
bool GameServices::Store(const std::string& id, double progress) {
    std::vector<Reported> all = ReportedAchievements();
    bool found = false;
    for (auto& entry : all) {
        if (entry.id != id) continue;
        // Progress never goes back, as on the platform.
        if (progress > entry.progress) entry.progress = progress;
        // The time is refreshed even when the progress is not: with 50 stored, a report of 30
        // leaves 50 but carries the new time.
        entry.time = UtcText(_options.now());
        found = true;
    }
    if (!found) all.push_back({id, progress, UtcText(_options.now())});
    json::Json list = json::Json::array();
    for (const auto& entry : all) {
        json::Json item = json::Json::object();
        item["id"] = entry.id;
        item["progress"] = entry.progress;
        item["time"] = entry.time;
        list.push_back(std::move(item));
    }
    json::Json root = json::Json::object();
    root["achievements"] = std::move(list);
    if (const auto directory = _options.achievementsFile.parent_path(); !directory.empty()) {
        if (auto error = EnsurePrivateDirectory(directory)) {
            Log::Error("GameServices: " + *error);
            return false;
        }
    }
    const FileError error = ReplaceFile(_options.achievementsFile, json::Dump(root, json::Formatting::Indented));
    if (error) Log::Error("GameServices: cannot keep the achievement: " + *error);
    // A set error means the replacement failed, hence the negation.
    return !error;
}

void GameServices::ReportProgress(std::string achievementId, double progress, std::function<void(bool ok)> onDone) {
    if (_options.signIn == SignInMode::Silent) return;
    // The order matters: Store runs, and the file is touched, only when signed in with a non-empty
    // id.
    const bool ok = _authenticated && !achievementId.empty() && Store(achievementId, progress);
    if (onDone) Post([onDone = std::move(onDone), ok] { onDone(ok); });
}

}  // namespace qel::platform::services
