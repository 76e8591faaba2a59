/*
 * Keeps a run and its reward offers in the stored settings as two encrypted texts, with keys built
 * from the end point name. Saving writes the run, then the offers, and flushes once; loading
 * decrypts both, folds an older single offer into the map, and only then builds the run. Both
 * directions make their encryptor from the same stored pass phrase, so a text reads back only
 * under the phrase it was written with.
 */
#include "adventure/saved_adventure.h"

#include "base/base64.h"
#include "base/format.h"
#include "base/utf16.h"
#include "core/json_helper.h"
#include "core/log_manager.h"
#include "platform/crypto/digest.h"
#include "platform/task/awaitables.h"

namespace qel::Vrel::Game {

namespace {

ILog& Logger() {
    static const auto logger = LogManager::GetLogger("SavedAdventure");
    return *logger;
}

// Decrypted text that is JSON-worthy: valid UTF-8; none otherwise.
std::optional<std::string> DecryptText(const IEncryptor& encryptor, const std::string& cipher) {
    // Sanitizing leaves valid text unchanged, so a difference means the bytes were not UTF-8.
    // Garbage that got through decryption stops here and not in the JSON reader.
    auto plain = encryptor.Decrypt(cipher);
    if (!plain) return std::nullopt;
    if (SanitizeUtf8(*plain) != *plain) return std::nullopt;
    return plain;
}

}  // namespace

SavedAdventure::SavedAdventure(platform::StoredSettings& settings, std::string endPointName,
                               std::string contextEncryptorKey)
    : _settings(settings), _endPointName(std::move(endPointName)), _contextEncryptorKey(std::move(contextEncryptorKey)) {}

std::string SavedAdventure::MakeContextEncryptorKey(const std::optional<std::string>& tag) {
    const auto digest = platform::crypto::Md5(tag.value_or(std::string()));
    return Base64Encode(digest);
}

std::string SavedAdventure::GameContextKey() const {
    return Format("Qel:{0}:GameContext", _endPointName);
}
std::string SavedAdventure::RewardContextMapKey() const {
    return Format("Qel:{0}:RewardContextMap", _endPointName);
}
std::string SavedAdventure::DeprecatedRewardContextKey() const {
    return Format("Qel:{0}:RewardContext", _endPointName);
}

// Looks only for the key, so it can be true for a run that LoadSavedAdventure then refuses.
bool SavedAdventure::SavedGameExists() const {
    return _settings.HasKey(GameContextKey());
}

std::pair<std::shared_ptr<GameContext>, bool> SavedAdventure::LoadSavedAdventure(
    const Vrel::TrackableUserContextKeeper* remoteKeeper) const {
    const AesEncryptor encryptor = ContextEncryptor();
    const std::string stored = _settings.GetString(GameContextKey());
    if (stored.empty()) return {nullptr, false};
    // A failure here is acted on only at the end, after the older offer has been handled.
    const auto json = DecryptText(encryptor, stored);

    std::optional<RewardContextMap> map;
    bool mapRead = true;
    if (const std::string storedMap = _settings.GetString(RewardContextMapKey()); !storedMap.empty()) {
        try {
            const auto plain = DecryptText(encryptor, storedMap);
            if (!plain) throw std::runtime_error("the offers do not decrypt");
            // Read as an optional because SaveRewardMapWithEncryptor serializes one, and a run
            // without an event has no map.
            map = JsonHelper::DeserializeObject<std::optional<RewardContextMap>>(*plain, &JsonHelper::UntypedDeserializerSettings());
        } catch (const std::exception& e) {
            Logger().Warn(std::string("the saved offers do not read: ") + e.what());
            // Unreadable offers refuse the whole run below; it is not loaded without them.
            mapRead = false;
        }
    }

    // The old single offer moves into the map before the run itself is read.
    const std::string oldKey = DeprecatedRewardContextKey();
    if (const std::string storedOld = _settings.GetString(oldKey); !storedOld.empty()) {
        const auto plain = DecryptText(encryptor, storedOld);
        if (!map) map.emplace();
        // The old offer goes after the existing ones: a map holding 0 and 1 gives it index 2, and
        // a new map gives it 0. One that does not decrypt still takes its index, as an empty text.
        const int32_t index = map->Count();
        map->Set(index, plain.value_or(std::string()));
        _settings.DeleteKey(oldKey);
        // Decrypted offers only ever reach the trace level.
        Logger().Trace("Restore & delete " + oldKey + ":[" + storedOld + " = " + plain.value_or("") + "]");
    }

    if (!json || !mapRead) return {nullptr, false};
    return GameContextHelper::Deserialize(*json, std::move(map), remoteKeeper);
}

platform::Task<void> SavedAdventure::SaveAdventure(GameContext& context) const {
    co_await platform::NextFrame();
    SaveAdventureNow(context);
}

// The run is serialized when this executes, so through SaveAdventure it includes changes made
// during the waited frame.
void SavedAdventure::SaveAdventureNow(GameContext& context) const {
    const AesEncryptor encryptor = ContextEncryptor();
    const std::string json = GameContextHelper::Serialize(context);
    _settings.SetString(GameContextKey(), encryptor.Encrypt(json).value_or(std::string()));
    // Without an event an empty map is still written, so that offers from an earlier event do not
    // stay beside the new run.
    std::optional<RewardContextMap> none;
    SaveRewardMapWithEncryptor(encryptor, context.EventContext ? context.EventContext->RewardContextMap : none);
    _settings.Save();
}

platform::Task<void> SavedAdventure::SaveRewardMap(const std::optional<RewardContextMap>& map) const {
    // Copied before the wait, so the write depends neither on later changes to the caller's map
    // nor on its lifetime.
    const std::optional<RewardContextMap> copy = map;
    co_await platform::NextFrame();
    SaveRewardMapWithEncryptor(ContextEncryptor(), copy);
    _settings.Save();
}

// Only sets the value; the caller must call Save on the settings afterwards, as both callers here
// do.
void SavedAdventure::SaveRewardMapWithEncryptor(const IEncryptor& encryptor,
                                                const std::optional<RewardContextMap>& map) const {
    const std::string json = JsonHelper::SerializeObject(map);
    _settings.SetString(RewardContextMapKey(), encryptor.Encrypt(json).value_or(std::string()));
}

void SavedAdventure::ClearSavedAdventure() const {
    _settings.DeleteKey(GameContextKey());
    _settings.DeleteKey(RewardContextMapKey());
    // The older key must go too, or the next load would fold its offer into another run's map.
    _settings.DeleteKey(DeprecatedRewardContextKey());
    _settings.Save();
}

}  // namespace qel::Vrel::Game
