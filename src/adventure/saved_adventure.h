#pragma once

// The saved run in the stored settings, one per server end point and readable only under the account
// that saved it:
//
//   "Qel:{endPoint}:GameContext"       the run's JSON, encrypted
//   "Qel:{endPoint}:RewardContextMap"  the event's reward offers, encrypted JSON of index -> offer text
//   "Qel:{endPoint}:RewardContext"     an older single offer; moved into the map when read, then deleted
//
// The pass phrase is Base64(MD5(UTF-8 of the account user's tag)). The encryption keeps another account
// from reading the run by accident; it is no protection against the player, so everything read back is
// checked as outside input (GameContextHelper::Deserialize).
//
//   SavedAdventure saved(StoredSettings::Current(), comm.EndPointName(), SavedAdventure::MakeContextEncryptorKey(tag));
//   co_await saved.SaveAdventure(context);             // one frame later
//   auto [context, accepted] = saved.LoadSavedAdventure(&keeper);

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "adventure/game_context_helper.h"
#include "core/aes_encryptor.h"
#include "platform/settings/stored_settings.h"
#include "platform/task/task.h"

namespace qel::Vrel::Game {

class SavedAdventure {
  public:
    using RewardContextMap = GameContextHelper::RewardContextMap;

    SavedAdventure(platform::StoredSettings& settings, std::string endPointName, std::string contextEncryptorKey);

    // Base64 (24 characters) of the MD5 digest of the tag's UTF-8 bytes; a missing tag counts as empty.
    static std::string MakeContextEncryptorKey(const std::optional<std::string>& tag);

    std::string GameContextKey() const;
    std::string RewardContextMapKey() const;
    std::string DeprecatedRewardContextKey() const;

    bool SavedGameExists() const;

    // (the run, true), or (null, false) for anything missing, undecryptable, unreadable or refused.
    std::pair<std::shared_ptr<GameContext>, bool> LoadSavedAdventure(
        const Vrel::TrackableUserContextKeeper* remoteKeeper) const;

    // Waits one frame, then writes the run and its offers; the store and the run must outlive the task.
    platform::Task<void> SaveAdventure(GameContext& context) const;
    void SaveAdventureNow(GameContext& context) const;
    // Waits one frame, then writes the offers.
    platform::Task<void> SaveRewardMap(const std::optional<RewardContextMap>& map) const;
    void SaveRewardMapWithEncryptor(const IEncryptor& encryptor, const std::optional<RewardContextMap>& map) const;

    void ClearSavedAdventure() const;

    AesEncryptor ContextEncryptor() const { return AesEncryptor(_contextEncryptorKey, AesEncryptor::KeySize::KeySize128); }

  private:
    platform::StoredSettings& _settings;
    std::string _endPointName;
    std::string _contextEncryptorKey;
};

}  // namespace qel::Vrel::Game
